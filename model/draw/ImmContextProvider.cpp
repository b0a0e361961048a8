/*
 * Implements the provider interface by passing each call to the system's Imm functions, casting
 * the opaque context pointer back to HIMC.
 */
#include "model/draw/ImmContextProvider.h"

#include "platform/ime/Imm.h"

namespace {

class CImmContextProvider : public CImeContextProvider {
public:
    void* GetContext(HWND hwnd) override { return ImmGetContext(hwnd); }
    void ReleaseContext(HWND hwnd, void* context) override {
        ImmReleaseContext(hwnd, static_cast<HIMC>(context));
    }
    BOOL GetOpenStatus(void* context) override { return ImmGetOpenStatus(static_cast<HIMC>(context)); }
    BOOL SetOpenStatus(void* context, BOOL open) override {
        return ImmSetOpenStatus(static_cast<HIMC>(context), open);
    }
    BOOL SetCompositionPoint(void* context, POINT pt) override {
        // CFS_POINT uses only the position, so the rectangle stays zero.
        COMPOSITIONFORM form{CFS_POINT, pt, {0, 0, 0, 0}};
        return ImmSetCompositionWindow(static_cast<HIMC>(context), &form);
    }
    BOOL SetCompositionFont(void* context, const LOGFONTA* lf) override {
        return ImmSetCompositionFontA(static_cast<HIMC>(context), lf);
    }
    // Thread id 0 means the calling thread, so the answer follows that thread's layout.
    DWORD GetProperty(DWORD index) override { return ImmGetProperty(GetKeyboardLayout(0), index); }
};

} // namespace

CImeContextProvider* GetImmContextProvider() {
    // Built on the first call and kept until exit, so the pointer can stay installed.
    static CImmContextProvider provider;
    return &provider;
}
