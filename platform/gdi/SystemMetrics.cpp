/*
 * Reads the display's size from the capabilities of a screen context held only during the call.
 */
#include "platform/gdi/SystemMetrics.h"

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiTypes.h"

int GetSystemMetrics(int index) {
    if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
    HDC screen = ::GetDC(nullptr);
    // Failure gives 0, just as an unsupported index does.
    if (!screen) return 0;
    int value = ::GetDeviceCaps(screen, index == SM_CXSCREEN ? HORZRES : VERTRES);
    ::ReleaseDC(nullptr, screen);
    return value;
}
