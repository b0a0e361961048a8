// A formula of the HTML export from its MathML to its one-bit picture: reading, layout and
// drawing on the real Qt device, as the export does it for every formula of a sheet.
#include "model/formula/EditMath.h"
#include "model/mathml/MathMLReader.h"
#include "platform/gdi/Gdi.h"
#include "platform/xml/XmlDom.h"

#include <benchmark/benchmark.h>

namespace {

const char16_t kFormula[] =
    u"<math><mi>a</mi><mo>=</mo><mfrac><mrow><mn>5</mn></mrow><mrow><mn>12</mn></mrow></mfrac><mo>+</mo>"
    u"<msqrt><msup><mi>x</mi><mn>4</mn></msup><mo>+</mo><mn>81</mn></msqrt><mo>-</mo>"
    u"<msubsup><mo>\u222B</mo><mn>0</mn><mn>1</mn></msubsup><mi>t</mi><mi>d</mi><mi>t</mi></math>";

void BM_FormulaToBitmap(benchmark::State& state) {
    IXMLDOMDocumentPtr doc;
    doc.CreateInstance(u"Msxml2.DOMDocument.4.0");
    if (!doc->loadXML(kFormula)) {
        state.SkipWithError("formula does not parse");
        return;
    }
    for (auto _ : state) {
        CEditEditMath root;
        root.ReadMathML(doc->documentElement());
        HBITMAP h = root.RenderToBitmap();
        if (!h) {
            state.SkipWithError("no picture");
            return;
        }
        ::DeleteObject(h);
    }
}
BENCHMARK(BM_FormulaToBitmap)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
