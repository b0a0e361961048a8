// Formula-label text as figure files and archives bring it: read into a label's formula, written
// back, and drawn into a figure's rectangle as the figure's paint draws it.
#include "model/formula/EditMath.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <string>

QM_FUZZ_TARGET(label_xml) {
    // The label keeps its text as a NUL-terminated cp932 string.
    const std::string text(reinterpret_cast<const char*>(data), size);
    CEditEditMath root;
    root.AppendEmptyArgs();
    root.SetMathXml(text.c_str());
    CString written;
    if (root.GetMathXml(written)) {
        // What the label writes it reads back to the same text.
        CEditEditMath again;
        again.AppendEmptyArgs();
        again.SetMathXml(written);
        CString rewritten;
        again.GetMathXml(rewritten);
        if (rewritten != written) {
            std::fprintf(stderr, "a label's written text reads back to another text\n");
            std::abort();
        }
    }
    HDC hdc = CreateFixedMetricsDC(96);
    if (hdc) {
        CDC dc;
        dc.Attach(hdc);
        const RECT rect = {50, 40, 2050, 1040};
        root.DrawInRect(&dc, &rect);
        dc.Detach();
        DeleteDC(hdc);
    }
    return 0;
}
