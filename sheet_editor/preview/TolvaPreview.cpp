// The preview library's entry.
#include "sheet_editor/preview/TolvaPreview.h"

#include "sheet_editor/preview/PreviewRender.h"

// The name stays unmangled because the viewer looks this entry up as a string.
extern "C" __attribute__((visibility("default"))) void* MakePreviewBitmap(const char* printFile) {
    return RenderPreviewDib(printFile);
}
