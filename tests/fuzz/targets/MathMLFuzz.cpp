// Formulas as print files carry them: a MathML "math" element read into a formula, which is then
// laid out, drawn, written back to MathML and stored.
#include "model/formula/EditMath.h"
#include "model/mathml/MathMLReader.h"
#include "model/mathml/MathMLWriter.h"
#include "model/xml/ElementNodes.h"
#include "model/xml/MathWriter.h"
#include "platform/xml/XmlDom.h"
#include "tests/fuzz/FuzzModel.h"
#include "tests/fuzz/FuzzTarget.h"

#include <memory>
#include <string>

QM_FUZZ_TARGET(mathml) {
    const std::u16string text = qmfuzz::TextOf(data, size);
    try {
        IXMLDOMDocumentPtr doc;
        doc.CreateInstance(u"Msxml2.DOMDocument.4.0");
        if (!doc->loadXML(text.c_str())) return 0;
        CEditEditMath root;
        root.ReadMathML(doc->documentElement());
        qmfuzz::ExerciseNode(&root);
        if (root.GetChildCount() == 0) return 0;
        std::unique_ptr<CQMXMLNode> math(BuildFormulaMathElement(root.GetEditChild(0)));
        if (!math) return 0;
        IXMLDOMDocumentPtr out;
        out.CreateInstance(u"Msxml2.DOMDocument.4.0");
        IXMLDOMElementPtr el = out->createElement(u"math");
        out->appendChild(el);
        WriteMathAttributes(math.get(), out, el);
        out->xml();
    } catch (_com_error&) {
    }
    return 0;
}
