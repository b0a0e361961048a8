/*
 * Draws small explanatory diagrams on a frame control and offers helpers for the fields beside
 * them. A CInputDiagram lives for one drawing pass: the constructor finds the frame, clears it and
 * creates the pens and font, and the drawing calls then share its context. Each call puts back
 * what it selected, so calls can come in any order.
 */
#include "figure_editor/dialogs/InputDiagram.h"

#include "platform/afxwin/CommonControls.h"
#include "platform/afxwin/Edit.h"
#include "platform/afxwin/Wnd.h"
#include "platform/win/MulDiv.h"

CInputDiagram::CInputDiagram(CWnd* pDialog, UINT nFrameID) {
    m_pFrame = pDialog ? pDialog->GetDlgItem(nFrameID) : nullptr;
    // Without a frame the context stays null. Callers must test Ok() before drawing, because the
    // drawing methods use the context unchecked.
    if (!m_pFrame) return;
    m_pFrame->GetClientRect(&m_client);
    m_pDC = new CClientDC(m_pFrame);
    m_pDC->FillSolidRect(&m_client, kDiagramBackground);
    m_given.CreatePen(PS_SOLID, 2, kDiagramGivenColor);
    m_open.CreatePen(PS_SOLID, 1, kDiagramOpenColor);
    m_font.CreatePointFont(90, CString(u"ＭＳ ゴシック"), m_pDC);
}

CInputDiagram::~CInputDiagram() {
    delete m_pDC;
}

void CInputDiagram::Side(CPoint from, CPoint to, BOOL bGiven) {
    CPen* old = m_pDC->SelectObject(bGiven ? &m_given : &m_open);
    m_pDC->MoveTo(from);
    m_pDC->LineTo(to);
    m_pDC->SelectObject(old);
}

void CInputDiagram::Arc(CPoint c, int r, CPoint from, CPoint to) {
    CPen* old = m_pDC->SelectObject(&m_given);
    // The square around the circle: centre (30,120) and radius 10 give 20,110 to 40,130. The two
    // points only set directions and need not lie on the circle.
    const CRect box(c.x - r, c.y - r, c.x + r, c.y + r);
    m_pDC->Arc(&box, from, to);
    m_pDC->SelectObject(old);
}

void CInputDiagram::Label(int x, int y, const char16_t* text) {
    CFont* old = m_pDC->SelectObject(&m_font);
    const int oldMode = m_pDC->SetBkMode(TRANSPARENT);
    const CString s(text);
    m_pDC->TextOut(x, y, s.GetString(), s.GetLength());
    m_pDC->SetBkMode(oldMode);
    m_pDC->SelectObject(old);
}

int DiagramMmToPixels(int nMillimetres) {
    CDC dc;
    // Without a screen context, 96 pixels per inch is assumed. An inch is 254 tenths of a
    // millimetre, so 10 mm gives 100 * 96 / 254, rounded to 38.
    if (!dc.CreateCompatibleDC(nullptr)) return MulDiv(nMillimetres * 10, 96, 254);
    dc.SetMapMode(MM_LOMETRIC);
    CPoint pt(nMillimetres * 10, 0);
    dc.LPtoDP(&pt);
    return pt.x;
}

void FocusEditSelected(CWnd* pDialog, UINT nID) {
    // The cast is not checked at run time, so the ID must belong to an edit control.
    auto* edit = static_cast<CEdit*>(pDialog ? pDialog->GetDlgItem(nID) : nullptr);
    if (!edit) return;
    edit->SetFocus();
    edit->SetSel(0, -1);
}

void ShowField(CWnd* pDialog, UINT nEditID, UINT nSpinID, BOOL bShow) {
    for (UINT id : {nEditID, nSpinID})
        if (CWnd* w = pDialog->GetDlgItem(id)) w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void SetDialogSpinRange(CWnd* pDialog, UINT nSpinID, int nLower, int nUpper) {
    // A missing dialog or control is skipped; the ID must otherwise name a spin control.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(pDialog ? pDialog->GetDlgItem(nSpinID) : nullptr))
        spin->SetRange32(nLower, nUpper);
}
