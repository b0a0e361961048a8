// Figures made in code for the figure-object tests: figures of a shape code, every field set
// to values of their own, the archive bytes of a figure, and a view that counts repaints.
#pragma once
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/graphs/GraphText.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afxwin/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace figure_test {

typedef std::vector<BYTE> Bytes;

// A figure of the kind of a shape code over the box (10, 20)-(110, 90): a free polygon for
// code 28, a rectangle figure otherwise.
inline std::unique_ptr<CDrawObj> MakeFigure(int code) {
    const CRect box(10, 20, 110, 90);
    std::unique_ptr<CDrawObj> obj;
    if (code == 28)
        obj.reset(new CDrawPoly(box, CPoint(10, 20), CPoint(110, 20), CPoint(10, 90), CPoint(110, 90)));
    else
        obj.reset(new CDrawRect(box, CPoint(10, 20), CPoint(110, 20), CPoint(10, 90), CPoint(110, 90)));
    obj->m_nGroup = ShapeGroupOf(code);
    obj->m_nSubkind = ShapeSubkindOf(code);
    return obj;
}

// Replaces the vertices with n of nSlots slots.
inline void SetVertices(CDrawObj& obj, int n, int nSlots, int seed = 0) {
    delete[] obj.m_points;
    obj.m_points = nSlots > 0 ? new CPoint[nSlots] : nullptr;
    obj.m_nAllocPoints = nSlots;
    obj.m_nPoints = n;
    for (int i = 0; i < n; ++i) obj.m_points[i] = CPoint(seed + 3 * i, seed - 7 * i);
}

// A formula label's text: a fraction over "あ", in cp932.
const char kSampleMath[] =
    "<math><mfrac><mrow><mi>x</mi></mrow><mrow><mi>\x82\xa0</mi></mrow></mfrac></math>";

// Every archived field a value of its own, derived from seed; the display formula follows the
// formula text.
void FillEveryField(CDrawObj& obj, int seed);

Bytes Contents(CFile& f);
// The figure's own archive form (Serialize, no class tag).
Bytes StoreFigure(CDrawObj& obj);
// Loads the bytes into the figure with the archive's document set; the archive exception's
// cause, or -1 when the load went through.
int LoadFigure(CDrawObj& obj, const Bytes& bytes, CDocument* pDoc = nullptr);
// The bytes written by the class library's object writing of each object, in order.
Bytes StoreObjects(const std::vector<CObject*>& objects);

// A view that counts the figure document's repaint requests.
class CCountingView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject* pHint) override {
        if (lHint == 1 && pHint == m_pExpected)
            ++m_nFigureHints;
        else
            ++m_nOtherHints;
    }
    CObject* m_pExpected = nullptr;
    int m_nFigureHints = 0;
    int m_nOtherHints = 0;
};

// A figure document with a counting view; the document stays the test's.
struct CountingDoc {
    CountingDoc() {
        doc.m_bAutoDelete = FALSE;
        doc.AddView(&view);
    }
    ~CountingDoc() { doc.RemoveView(&view); }
    CGorvanDoc doc;
    CCountingView view;
};

} // namespace figure_test
