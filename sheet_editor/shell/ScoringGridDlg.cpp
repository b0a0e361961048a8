/*
 * Shows seven consecutive score rows in a fixed set of controls and passes input on to the row
 * list. Clicks and keystrokes arrive in OnCommand, change m_Rows and come back to the screen
 * through Refresh or single edit updates; scrolling merely changes m_first and refills the same
 * controls. CreateGrid comes first, then Layout, and the first paint sets m_bPainted, before which
 * input is ignored. m_nRefresh and m_bScrolling keep the grid's own writes from being taken for
 * typing.
 */
#include "sheet_editor/shell/ScoringGridDlg.h"

#include "platform/afxwin/Button.h"

IMPLEMENT_DYNAMIC(CScoringGridDlg, CDialog)

BEGIN_MESSAGE_MAP(CScoringGridDlg, CDialog)
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

// The grid's painting goes onto a plain window spread under its controls.
class CScoringGridCanvas : public CWnd {
public:
    explicit CScoringGridCanvas(CScoringGridDlg* grid) : m_pGrid(grid) {}

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        m_pGrid->PaintGrid(dc);
    }
    afx_msg BOOL OnMouseWheel(UINT, short zDelta, CPoint) {
        // The wheel is turned into the grid's own scroll message, so both ways of scrolling share
        // the limits applied in OnVScroll.
        m_pGrid->SendMessage(WM_VSCROLL, zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()

private:
    CScoringGridDlg* m_pGrid;
};

BEGIN_MESSAGE_MAP(CScoringGridCanvas, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

// One line per slot and one column per radio. The ids follow no regular step, so they are looked
// up instead of computed; the edits below work alike.
const UINT kRadios[SCORE_SLOTS][SCORE_RADIOS] = {
    {1270, 1274, 1266, 1281}, {1284, 1287, 1016, 1290}, {1019, 1038, 1043, 1047}, {1050, 1053, 1058, 1062},
    {1065, 1068, 1073, 1077}, {1080, 1083, 1088, 1092}, {1095, 1098, 1103, 1107}};
const UINT kEdits[SCORE_SLOTS][SCORE_EDITS] = {
    {1272, 1262, 1276, 1265, 1020, 1279, 1282}, {1285, 1264, 1018, 1268, 1277, 1288, 1291},
    {1036, 1039, 1040, 1041, 1044, 1045, 1048}, {1051, 1054, 1055, 1056, 1059, 1060, 1063},
    {1066, 1069, 1070, 1071, 1074, 1075, 1078}, {1081, 1084, 1085, 1086, 1089, 1090, 1093},
    {1096, 1099, 1100, 1101, 1104, 1105, 1108}};
// The texts of a slot follow one another from here, eleven a slot.
const UINT kFirstStatic = 1110;

// OnVScroll hands its scroll code to ScrollShift as a plain number, so the two numberings have to
// agree.
static_assert(SCORE_LINE_UP == SB_LINEUP && SCORE_BOTTOM == SB_BOTTOM && SCORE_END_SCROLL == SB_ENDSCROLL,
              "scroll steps numbered as the scroll messages");

// Etched lines: a shadow and a light line side by side.
void EtchedHorizontal(CDC& dc, int x0, int x1, int y) {
    CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)),
        light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    // The previous pen is kept and selected again at the end, because the two local pens are
    // destroyed on return and must not still be selected then.
    CPen* old = dc.SelectObject(&shadow);
    dc.MoveTo(x0, y);
    dc.LineTo(x1, y);
    dc.SelectObject(&light);
    dc.MoveTo(x0, y + 1);
    dc.LineTo(x1, y + 1);
    dc.SelectObject(old);
}

void EtchedVertical(CDC& dc, int x, int y0, int y1) {
    CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)),
        light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen* old = dc.SelectObject(&shadow);
    dc.MoveTo(x, y0);
    dc.LineTo(x, y1);
    dc.SelectObject(&light);
    dc.MoveTo(x + 1, y0);
    dc.LineTo(x + 1, y1);
    dc.SelectObject(old);
}

} // namespace

CScoringGridDlg::CScoringGridDlg() = default;

CScoringGridDlg::~CScoringGridDlg() {
    // The grid owns the canvas object that Layout creates. The destructor stands here because the
    // header knows the canvas type by declaration alone.
    delete m_pCanvas;
}

UINT CScoringGridDlg::RadioId(int slot, int radio) {
    return kRadios[slot - 1][radio - 1];
}

UINT CScoringGridDlg::EditId(int slot, int edit) {
    return kEdits[slot - 1][edit - 1];
}

UINT CScoringGridDlg::StaticId(int slot, int text) {
    // Slot 2, text 3 gives 1110 + 11 + 2 = 1123.
    return kFirstStatic + (UINT)(SCORE_STATICS * (slot - 1) + text - 1);
}

BOOL CScoringGridDlg::CreateGrid(CWnd* pParent) {
    m_pParentWnd = pParent;
    int dpiX = 96, dpiY = 96;
    if (HDC screen = ::GetDC(nullptr)) {
        dpiX = ::GetDeviceCaps(screen, LOGPIXELSX);
        dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    return Create(dpiX > 96 || dpiY > 96 ? IDD_LARGE_DPI : IDD, pParent);
}

int CScoringGridDlg::RowHeight() const {
    CRect r;
    GetWindowRect(&r);
    return r.Height() / SCORE_SLOTS;
}

void CScoringGridDlg::Layout() {
    const int h = RowHeight();
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range is in pixels. Ten rows of 42 give 420 with a page of 294, and ScrollShift keeps
    // the position at or below 126, where row 4 is on top.
    si.nMax = h * m_Rows.GetCount();
    si.nPage = (UINT)(h * SCORE_SLOTS);
    // Position 0 corresponds to m_first 1, which the parent sets before it creates the grid.
    si.nPos = 0;
    SetScrollInfo(SB_VERT, &si, TRUE);
    ShowScrollBar(SB_VERT, m_Rows.GetCount() > SCORE_SLOTS);
    ShowWindow(SW_SHOW);

    if (!m_pCanvas) {
        CRect client;
        GetClientRect(&client);
        m_pCanvas = new CScoringGridCanvas(this);
        m_pCanvas->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, client, this, 0);
        // At the bottom of the z-order the canvas lies behind the radios, edits and texts, so its
        // painting serves as their background.
        m_pCanvas->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    // Every slot takes slot 1's layout, 10 pixels right and a row further down.
    std::vector<UINT> first;
    for (int i = 1; i <= SCORE_RADIOS; ++i) first.push_back(RadioId(1, i));
    for (int i = 1; i <= SCORE_EDITS; ++i) first.push_back(EditId(1, i));
    for (int i = 1; i <= SCORE_STATICS; ++i) first.push_back(StaticId(1, i));
    // All rectangles are taken before anything moves, since slot 1 itself is shifted too. For the
    // same reason a second call of Layout would move the controls another 10 pixels right.
    std::vector<CRect> rects;
    for (UINT id : first) {
        CRect r;
        if (CWnd* w = GetDlgItem(id)) {
            w->GetWindowRect(&r);
            ScreenToClient(&r);
        }
        rects.push_back(r);
    }
    for (int s = 1; s <= SCORE_SLOTS; ++s) {
        size_t k = 0;
        // Uses up the rectangles in sequence, so the calls below must keep the order in which the
        // ids were collected: radios, edits, texts. With rows of 42 pixels, slot 3 lands 84 pixels
        // below slot 1.
        auto place = [&](UINT id) {
            CRect r = rects[k++];
            r.OffsetRect(10, (s - 1) * h);
            if (CWnd* w = GetDlgItem(id)) w->MoveWindow(&r);
        };
        for (int i = 1; i <= SCORE_RADIOS; ++i) place(RadioId(s, i));
        for (int i = 1; i <= SCORE_EDITS; ++i) place(EditId(s, i));
        for (int i = 1; i <= SCORE_STATICS; ++i) place(StaticId(s, i));
    }
}

void CScoringGridDlg::Refresh() {
    if (!GetSafeHwnd()) return;
    // Drawing is held back while the controls of all slots change, then done once for the grid and
    // its canvas.
    SetRedraw(FALSE);
    for (int s = 1; s <= SCORE_SLOTS; ++s) FillSlot(s);
    SetRedraw(TRUE);
    Invalidate(TRUE);
    if (m_pCanvas && m_pCanvas->GetSafeHwnd()) m_pCanvas->Invalidate(TRUE);
    UpdateSum();
}

void CScoringGridDlg::FillSlot(int slot) {
    // SetWindowText makes an edit send EN_CHANGE, which reaches EditChanged while this call is
    // still running. The raised counter makes it return there, so refilling a slot is not mistaken
    // for typing.
    if (m_nRefresh) return;
    ++m_nRefresh;
    const CScoreSlotView v = m_Rows.FillSlot(slot);
    for (int i = 0; i < SCORE_RADIOS; ++i) {
        auto* radio = static_cast<CButton*>(GetDlgItem(RadioId(slot, i + 1)));
        if (!radio) continue;
        radio->SetCheck(v.checked == i + 1 ? BST_CHECKED : BST_UNCHECKED);
        radio->EnableWindow(v.radioEnabled[i]);
        radio->ShowWindow(v.radioShown[i] ? SW_SHOW : SW_HIDE);
    }
    for (int i = 0; i < SCORE_EDITS; ++i) {
        CWnd* edit = GetDlgItem(EditId(slot, i + 1));
        if (!edit) continue;
        edit->SetWindowText(v.editText[i]);
        edit->EnableWindow(v.editEnabled[i]);
        edit->ShowWindow(v.editShown[i] ? SW_SHOW : SW_HIDE);
    }
    for (int i = 0; i < SCORE_STATICS; ++i) {
        CWnd* text = GetDlgItem(StaticId(slot, i + 1));
        if (!text) continue;
        if (!v.staticText[i].IsEmpty()) text->SetWindowText(v.staticText[i]);
        text->EnableWindow(v.staticEnabled[i]);
        text->ShowWindow(v.staticShown[i] ? SW_SHOW : SW_HIDE);
    }
    --m_nRefresh;
}

void CScoringGridDlg::UpdateSum() {
    if (m_pParentWnd && m_pParentWnd->GetSafeHwnd())
        m_pParentWnd->SetDlgItemInt(1189, (UINT)m_Rows.Sum(), TRUE);
}

int CScoringGridDlg::CheckedRadio(int slot) const {
    for (int i = 1; i <= SCORE_RADIOS; ++i)
        if (auto* radio = static_cast<CButton*>(GetDlgItem(RadioId(slot, i)));
            radio && radio->GetCheck() == BST_CHECKED)
            return i;
    return 0;
}

// Finds the slot by comparing the id with those of all slots, since they form no continuous range.
// Notifications that match no radio click or edit change go on to the base class.
BOOL CScoringGridDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    for (int s = 1; s <= SCORE_SLOTS; ++s) {
        for (int i = 1; i <= SCORE_RADIOS; ++i)
            if (id == RadioId(s, i) && code == BN_CLICKED) {
                ChooseType(s);
                return TRUE;
            }
        for (int i = 1; i <= SCORE_EDITS; ++i)
            if (id == EditId(s, i) && code == EN_CHANGE) {
                EditChanged(s);
                return TRUE;
            }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CScoringGridDlg::ChooseType(int slot) {
    if (m_bScrolling || !m_bPainted) return;
    // A changed type also alters the small rows below it, so the whole grid is refilled and not
    // just this slot.
    if (m_Rows.ChooseType(slot, CheckedRadio(slot))) Refresh();
}

void CScoringGridDlg::EditChanged(int slot) {
    if (m_nRefresh || m_bScrolling || !m_bPainted) return;
    // Raised until the end, so that the numbers written below do not come back as new keystrokes.
    ++m_nRefresh;
    unsigned values[SCORE_EDITS];
    // An edit that is empty or holds no number reads as 0.
    for (int i = 0; i < SCORE_EDITS; ++i) values[i] = GetDlgItemInt(EditId(slot, i + 1), nullptr, FALSE);
    std::vector<CScoreEditUpdate> updates;
    m_Rows.EditSlot(slot, CheckedRadio(slot), values, &updates);
    for (const CScoreEditUpdate& u : updates) {
        const UINT id = EditId(u.slot, u.edit);
        BOOL ok = FALSE;
        const int shown = (int)GetDlgItemInt(id, &ok, FALSE);
        // An edit that already shows the value is left untouched. An empty one fails the read, so
        // it is filled even when the value is 0.
        if (!ok || shown != u.value) SetDlgItemInt(id, (UINT)u.value, FALSE);
    }
    UpdateSum();
    --m_nRefresh;
}

void CScoringGridDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    if (nSBCode == SB_ENDSCROLL) return;
    SetFocus();
    // While this is set, ChooseType and EditChanged ignore notifications, so refilling the slots
    // cannot alter the rows.
    m_bScrolling = TRUE;
    const int h = RowHeight();
    int position = GetScrollPos(SB_VERT);
    const int shift = m_Rows.ScrollShift((int)nSBCode, (int)nPos, position, h);
    if (shift != 0 && h > 0) {
        // A positive shift moves towards the top. With rows of 42 pixels, a line down at 84 gives
        // a shift of -42, position 126 and first row 126 / 42 + 1 = 4. The test for h above guards
        // this division.
        position -= shift;
        SetScrollPos(SB_VERT, position, TRUE);
        m_Rows.m_first = position / h + 1;
        Refresh();
    }
    m_bScrolling = FALSE;
}

BOOL CScoringGridDlg::OnMouseWheel(UINT, short zDelta, CPoint) {
    if (zDelta < 0) SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    if (zDelta > 0) SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    return TRUE;
}

void CScoringGridDlg::PaintGrid(CDC& dc) {
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    const int h = RowHeight();
    // Slot 1's radios give the column positions for all rows, as Layout puts the other slots
    // straight below it.
    CRect r1, rad[SCORE_RADIOS];
    for (int i = 0; i < SCORE_RADIOS; ++i)
        if (CWnd* w = GetDlgItem(RadioId(1, i + 1))) {
            w->GetWindowRect(&rad[i]);
            ScreenToClient(&rad[i]);
        }
    r1 = rad[0];
    CFont* oldFont = dc.SelectObject(GetFont());
    dc.SetBkMode(TRANSPARENT);
    int shown = 0;
    for (int s = 1; s <= SCORE_SLOTS; ++s) {
        // m_first and s both count from 1 and the index from 0: with m_first 4, slot 1 shows index
        // 3. The rows are contiguous, so the first index past the end finishes the loop.
        const int index = m_Rows.m_first + s - 2;
        if (index < 0 || index >= m_Rows.GetCount()) break;
        const ScoreRow& row = m_Rows.Row(index);
        const int top = (s - 1) * h;
        CString number;
        if (row.small == 0) {
            number.Format("%4d", row.big);
            // Centres a text taken as 12 pixels high: in a row of 42 it starts 15 pixels down.
            dc.TextOut(2, top + (h - 12) / 2, number, number.GetLength());
            EtchedHorizontal(dc, 0, client.right, top);
        } else {
            // Small questions are indented to about halfway towards the first radio, and their
            // upper line starts there too, leaving the big question's column open.
            const int x = r1.left / 2 - 3;
            number.Format("%4d", row.small);
            dc.TextOut(x, top + (h - 12) / 2, number, number.GetLength());
            EtchedHorizontal(dc, x, client.right, top);
            if (row.small == 1) {
                CPen plain(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
                CPen* old = dc.SelectObject(&plain);
                dc.MoveTo(x, top);
                dc.LineTo(client.right, top);
                dc.SelectObject(old);
            }
        }
        for (const CRect& r : rad) EtchedVertical(dc, r.left - 3, top, top + h);
        ++shown;
    }
    // A double line closes the grid below its last row.
    const int bottom = shown * h;
    // True when the last slot drawn holds the last row: m_first 4 with seven slots shown reaches
    // row 10 of 10.
    if (shown > 0 && m_Rows.m_first + shown - 1 >= m_Rows.GetCount()) {
        EtchedHorizontal(dc, 0, client.right, bottom);
        EtchedHorizontal(dc, 0, client.right, bottom + 3);
    }
    dc.SelectObject(oldFont);
    if (!m_bPainted) {
        // The flag is set before Refresh, which invalidates the canvas again; the next paint then
        // finds it set and does not refresh once more.
        m_bPainted = TRUE;
        Refresh();
    }
}

// Enter moves on and Escape back instead of closing the grid (or the dialog around it).
void CScoringGridDlg::OnOK() {
    NextDlgCtrl();
}

void CScoringGridDlg::OnCancel() {
    PrevDlgCtrl();
}

BOOL CScoringGridDlg::PreTranslateMessage(MSG* pMsg) {
    // The keys are caught before the normal dialog handling, whichever control of the grid has the
    // focus. Returning TRUE ends their processing.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (pMsg->wParam == VK_RETURN)
            OnOK();
        else
            OnCancel();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}
