/*
 * Decodes the bytes to UTF-16, parses them as XML, hands the first math element to the formula
 * model and copies the bitmap it renders into the caller's image. Each step that yields nothing
 * leaves the trapped block early, and the result is then false.
 */
#include "sheet_editor/export/word/FormulaPicture.h"

#include "model/formula/EditMath.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/CodePage.h"
#include "storage/SaveSupport.h"

#include <string>

namespace {

const UINT kShiftJis = 932;

} // namespace

bool DrawFormulaDocumentForm(const std::vector<BYTE>& form, QImage* picture) {
    if (form.empty() || !picture) return false;
    bool drawn = false;
    TrapFailures([&] {
        // The form is Shift-JIS text; the declaration's encoding is ignored in memory.
        const LPCSTR bytes = reinterpret_cast<LPCSTR>(form.data());
        // The first call only measures. The byte count is passed explicitly, so n includes no
        // added terminator.
        const int n = MultiByteToWideChar(kShiftJis, 0, bytes, (int)form.size(), nullptr, 0);
        if (n <= 0) return;
        std::u16string text((size_t)n, u'\0');
        MultiByteToWideChar(kShiftJis, 0, bytes, (int)form.size(), text.data(), n);
        IXMLDOMDocument2Ptr dom = CreateXmlDocument();
        if (!dom || !dom->loadXML(text.c_str())) return;
        dom->setProperty(u"SelectionLanguage", u"XPath");
        // Matching on the local name finds the element whatever namespace or prefix it carries.
        IXMLDOMNodePtr math = dom->selectSingleNode(u"//*[local-name()='math']");
        if (!math) return;
        CEditEditMath formula;
        formula.ReadMathML(math);
        HBITMAP bitmap = formula.RenderToBitmap();
        if (!bitmap) return;
        if (const QImage* image = GetBitmapImage(bitmap)) {
            *picture = image->convertToFormat(QImage::Format_RGB32);
            // A null conversion counts as not drawn, though the caller's image has been
            // overwritten by then.
            drawn = !picture->isNull();
        }
        DeleteObject(bitmap);
    });
    return drawn;
}
