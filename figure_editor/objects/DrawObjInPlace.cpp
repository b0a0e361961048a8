// Ending the in-place editing of a text or formula figure: the edited content goes into the
// figure, the edit window closes, and a formula label's box grows to hold its formula.
#include "figure_editor/objects/DrawObjEdit.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditLayout.h"
#include "platform/win/CodePage.h"

#include <vector>

using namespace figure_edit;

namespace {

// A text figure keeps at most this many bytes of its first line.
const int kTextLineBytes = 256;

// The first line of the edit control, cut to the limit at a whole character.
CString FirstLine(CEdit& edit) {
    const int total = edit.GetWindowTextLength();
    std::vector<char> buf((size_t)(total > 0 ? total : 0) + 1);
    const int n = edit.GetLine(0, buf.data(), total);
    int end = 0;
    while (end < n) {
        const int step = IsDBCSLeadByte((BYTE)buf[(size_t)end]) && end + 1 < n ? 2 : 1;
        if (end + step > kTextLineBytes) break;
        end += step;
    }
    return CString(buf.data(), end);
}

// Lays the display formula out on the screen as the edit window measures it, within the paper
// at the current zoom. Without a screen context it stays as it was.
void MeasureFormula(CDrawObj& o, CGorvanDoc* pDoc) {
    HDC hdc = ::GetDC(nullptr);
    if (!hdc) return;
    CDC dc;
    dc.Attach(hdc);
    try {
        o.m_mathCtrl.PrepareDC(&dc);
        CEditMapper mapper;
        mapper.SetResolution(96, 96, 100);
        SIZE limit = pDoc->GetZoomedSize();
        mapper.DeviceToDocSize(&limit);
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        ctx.nAvailWidth = limit.cx;
        ctx.nFullWidth = limit.cx;
        ctx.nAvailHeight = limit.cy;
        ctx.x = 0;
        ctx.y = 0;
        o.m_dispMath.Layout(&dc, &mapper, &ctx);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    dc.Detach();
    ::ReleaseDC(nullptr, hdc);
}

} // namespace

void CDrawObj::CommitInPlaceEdit(CGorvanView* pView) {
    CGorvanDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (!pDoc) return;
    if (m_editText.GetSafeHwnd()) {
        m_strText = FirstLine(m_editText);
        m_editText.DestroyWindow();
    }
    if (!m_mathCtrl.GetSafeHwnd()) return;

    m_strMath.Empty();
    m_mathCtrl.GetMathXml(m_strMath);
    m_dispMath.Clear();
    m_dispMath.SetMathXml(m_strMath);
    MeasureFormula(*this, pDoc);
    m_mathCtrl.DestroyWindow();

    CSize min(1, 1);
    if (!GetMinSize(&min, pView)) return;
    CPoint tl = m_ptTopLeft, tr = m_ptTopRight, bl = m_ptBottomLeft, br = m_ptBottomRight;
    if (std::llabs((int64_t)br.x - tl.x) < min.cx) {
        tr.x = Sum(tl.x, min.cx);
        br.x = Sum(bl.x, min.cx);
    }
    if (std::llabs((int64_t)br.y - tl.y) < min.cy) {
        bl.y = Sum(tl.y, min.cy);
        br.y = Sum(tr.y, min.cy);
    }
    MoveTo(tl, tr, bl, br, nullptr);
}
