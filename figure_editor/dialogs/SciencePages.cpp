/*
 * Lets the user switch the arms of a science figure on and off and draws the result beside the
 * boxes. A table of two layouts drives each page, and the subkind picks the current one, so it
 * must be set before arms or flips are set or read. A click on an arm box copies the boxes into
 * m_bArm, and the preview is then drawn from that array. The sign and benzene pages differ only in
 * their tables and in the benzene flip.
 */
#include "figure_editor/dialogs/SciencePages.h"

#include "figure_editor/objects/renderers/ScienceRenderer.h"
#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNAMIC(CSciencePage, CPropertyPage)
IMPLEMENT_DYNCREATE(CSignDlg, CSciencePage)
IMPLEMENT_DYNCREATE(CBenzeneDlg, CSciencePage)

namespace {

// The last number is the flip box, and 0 means the layout has none. Signs use four of the nine arm
// slots, and loops stop at nArms, so the unused slots are not looked up.
const CSciencePage::Layout kSignLayouts[2] = {
    {kScienceSign1, kScienceSign1, 1121, 4, {1101, 1104, 1105, 1106}, 0},
    {kScienceSign2, kScienceSign3, 1123, 4, {1112, 1113, 1114, 1115}, 0},
};
const CSciencePage::Layout kBenzeneLayouts[2] = {
    {kBenzeneRing1, kBenzeneRing1, 1102, 9, {1101, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111}, 1122},
    {kBenzeneRing2, kBenzeneRing2, 1103, 9, {1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119, 1120}, 1124},
};
// This range takes in the arm boxes of both pages. The flip boxes 1122 and 1124 lie outside it, so
// clicking them does not redraw the preview.
const UINT kFirstArmBox = 1101, kLastArmBox = 1120;
const int kFrameEdge = 2;

// The figures' mapping: five drawing units to a pixel, as a figure is drawn at 100 %.
void SetFigureMapping(CDC* pDC) {
    // The mode has to be set first, because the extents have no effect in MM_TEXT.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(480, 480);
    pDC->SetViewportExt(96, 96);
}

} // namespace

BEGIN_MESSAGE_MAP(CSciencePage, CPropertyPage)
ON_CONTROL_RANGE(BN_CLICKED, kFirstArmBox, kLastArmBox, OnArm)
END_MESSAGE_MAP()

CSciencePage::CSciencePage(UINT nIDTemplate, const Layout* pLayouts)
    : CPropertyPage(nIDTemplate), m_pLayouts(pLayouts) {
    m_psp.dwFlags &= ~PSP_HASHELP;
    // The array has no initialiser in the class, so this loop is what makes all arms of both
    // layouts start as on.
    for (auto& layout : m_bArm)
        for (int& arm : layout) arm = 1;
}

int CSciencePage::LayoutIndex() const {
    for (int i = 0; i < 2; ++i)
        if (m_nSubkind >= m_pLayouts[i].nFirstSubkind && m_nSubkind <= m_pLayouts[i].nLastSubkind) return i;
    return -1;
}

void CSciencePage::SetArm(int n, BOOL bOn) {
    const int i = LayoutIndex();
    // Arms count from 1 but are stored from 0: arm 4 of a sign goes to slot 3, and arm 5 is
    // dropped because a sign has four.
    if (i >= 0 && n >= 1 && n <= m_pLayouts[i].nArms) m_bArm[i][n - 1] = bOn ? 1 : 0;
}

BOOL CSciencePage::GetArm(int n) const {
    const int i = LayoutIndex();
    return i >= 0 && n >= 1 && n <= m_pLayouts[i].nArms ? m_bArm[i][n - 1] : 0;
}

void CSciencePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    // Both layouts are exchanged, the hidden one too, so its boxes and members stay in step.
    for (int i = 0; i < 2; ++i) {
        const Layout& layout = m_pLayouts[i];
        for (int n = 0; n < layout.nArms; ++n) DDX_Check(pDX, (int)layout.nArmBoxes[n], m_bArm[i][n]);
        if (layout.nFlipBox) DDX_Check(pDX, (int)layout.nFlipBox, m_bFlip[i]);
    }
}

BOOL CSciencePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // An index of -1 matches neither pass of the loop, so an unserved subkind hides both layouts.
    const int current = LayoutIndex();
    for (int i = 0; i < 2; ++i) {
        const Layout& layout = m_pLayouts[i];
        const int show = i == current ? SW_SHOW : SW_HIDE;
        if (CWnd* w = GetDlgItem(layout.nFrame)) w->ShowWindow(show);
        for (int n = 0; n < layout.nArms; ++n)
            if (CWnd* w = GetDlgItem(layout.nArmBoxes[n])) w->ShowWindow(show);
        if (layout.nFlipBox)
            if (CWnd* w = GetDlgItem(layout.nFlipBox)) w->ShowWindow(show);
    }
    RefreshPreview();
    return TRUE;
}

void CSciencePage::OnArm(UINT) {
    // The preview reads m_bArm and not the boxes, so the new state must be fetched before drawing.
    UpdateData(TRUE);
    RefreshPreview();
}

void CSciencePage::DrawPreview(CDC* pDC, const CRect& rc) {
    const int i = LayoutIndex();
    const int w = rc.Width(), h = rc.Height();
    if (i < 0 || w <= 0 || h <= 0) return;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC)) return;
    CBitmap bitmap;
    // The bitmap is made from the target context because a new memory context holds a monochrome
    // bitmap, and one made to match that would lose the colours.
    if (!bitmap.CreateCompatibleBitmap(pDC, w, h)) return;
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    // The ground is filled before the figure mapping is set, while w and h still mean pixels.
    mem.FillSolidRect(0, 0, w, h, kPreviewBackground);
    // A pen of width 0 is one pixel wide under any mapping.
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CBrush brush(RGB(255, 255, 255));
    CPen* oldPen = mem.SelectObject(&pen);
    CBrush* oldBrush = mem.SelectObject(&brush);
    SetFigureMapping(&mem);
    // Only the arms: the renderer's flip stays off.
    CScienceRenderer renderer;
    for (int n = 1; n <= m_pLayouts[i].nArms; ++n) renderer.SetArm(n, m_bArm[i][n - 1]);
    renderer.Draw(&mem, CRect(0, 0, w, h), m_nSubkind, TRUE, &brush, TRUE, &pen);
    // Back to pixels for the copy; under the figure mapping a width of 100 would cover only 20
    // pixels of the bitmap.
    mem.SetMapMode(MM_TEXT);
    pDC->BitBlt(rc.left, rc.top, w, h, &mem, 0, 0, SRCCOPY);
    // The old objects go back before the locals are destroyed, since GDI objects must not be
    // deleted while selected into a context.
    mem.SelectObject(oldPen);
    mem.SelectObject(oldBrush);
    mem.SelectObject(oldBitmap);
}

// Drawn over the frame, inside its etched edge; what a client context draws on a static stays
// in front of its own look until the next drawing.
void CSciencePage::RefreshPreview() {
    const int i = LayoutIndex();
    CWnd* frame = i >= 0 ? GetDlgItem(m_pLayouts[i].nFrame) : nullptr;
    if (!frame) return;
    CRect rc;
    frame->GetClientRect(&rc);
    // Two pixels come off each side, so a client area of 100 by 60 leaves a preview of 96 by 56.
    rc.DeflateRect(kFrameEdge, kFrameEdge);
    CClientDC dc(frame);
    DrawPreview(&dc, rc);
}

CSignDlg::CSignDlg() : CSciencePage(IDD, kSignLayouts) {}

CBenzeneDlg::CBenzeneDlg() : CSciencePage(IDD, kBenzeneLayouts) {}

void CBenzeneDlg::SetFlip(BOOL bOn) {
    const int i = LayoutIndex();
    if (i >= 0) m_bFlip[i] = bOn ? 1 : 0;
}

BOOL CBenzeneDlg::GetFlip() const {
    const int i = LayoutIndex();
    return i >= 0 ? m_bFlip[i] : 0;
}
