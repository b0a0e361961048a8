// A print file as the preview library takes it: loaded, laid out and page 1 painted, within the
// bounds of the sheet editor's load.
#include "platform/xml/XmlDom.h"
#include "sheet_editor/preview/PreviewRender.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdlib>

QM_FUZZ_TARGET(preview) {
    XsltLimits limits;
    limits.seconds = 1;
    limits.bytes = (size_t)64 << 20;
    limits.xpathSteps = 5000000;
    SetXsltLimits(limits);
    const std::string path = qmfuzz::WriteScratch("preview.qmp", data, size);
    if (path.empty()) return 0;
    std::free(RenderPreviewDib(path.c_str()));
    return 0;
}
