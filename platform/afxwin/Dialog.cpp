/*
 * Builds a dialog window and its controls from a template, then runs it modeless or modal. Create
 * and BeginModal both look up the template and go through CreateIndirect, which needs the font
 * first, since the base units measured in it turn template units into pixels; the window, its
 * items and WM_INITDIALOG follow in that order. For a modal run, BeginModal creates, RunModal
 * shows and loops, and FinishModal destroys. OK, Cancel, closing and the Enter and Esc keys arrive
 * as commands, and the default handlers end in EndDialog, which stores the result and hides the
 * window without destroying it.
 */
#include "platform/afxwin/Dialog.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QScreen>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/Button.h"
#include "platform/afxwin/ControlWidgets.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/WinApp.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/MulDiv.h"

IMPLEMENT_DYNAMIC(CModalWnd, CWnd)
IMPLEMENT_DYNAMIC(CDialog, CModalWnd)

BEGIN_MESSAGE_MAP(CDialog, CModalWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_WM_CLOSE()
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_MESSAGE(DM_GETDEFID, OnGetDefID)
ON_MESSAGE(DM_SETDEFID, OnSetDefID)
END_MESSAGE_MAP()

namespace {

// The system's dialog font when a template names none.
const char* const kDefaultDialogFace = "ＭＳ Ｐゴシック";

LOGFONTA DialogLogFont(LPCSTR face, int pointSize, int weight, BOOL italic) {
    LOGFONTA lf{};
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height without the leading: 9 points at 96 dots per
    // inch give -12.
    lf.lfHeight = -MulDiv(pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    // The structure is zeroed, so copying at most LF_FACESIZE - 1 bytes leaves the name
    // terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

} // namespace

CSize AfxDialogBaseUnits(LPCSTR lpszFace, int nPointSize, int nWeight, BOOL bItalic) {
    // Measured in the font the controls are given, so that a template's units fit the text
    // they lay out (the drawing layer's own measure runs one pixel wider at some sizes).
    AfxEnsureQtApplication();
    // Font metrics need the Qt application object, so the call above has to come first.
    const QFontMetrics metrics(QmFontFromLogFont(DialogLogFont(lpszFace, nPointSize, nWeight, bItalic)));
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Dividing 52 letters' width by 26 gives twice the average, and adding 1 before halving rounds
    // it: 338 pixels give 13, then 7, for an average of 6.5.
    const int width = metrics.horizontalAdvance(QLatin1String(letters));
    // The average width of the letters, rounded, and the font's height.
    return CSize((width / 26 + 1) / 2, metrics.height());
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {
    m_nIDHelp = nIDTemplate;
}

CDialog::~CDialog() {
    // Destroys the window only when this object is the one permanently attached to it, and does so
    // before deleting the font its controls were given.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
    if (m_hDialogFont) DeleteObject(m_hDialogFont);
}

QWidget* CDialog::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    if (cs.style & WS_CHILD) return new QmBridged<QWidget>(parent);
    auto* w = new QmDialogWidget(parent);
    Qt::WindowFlags f = Qt::Dialog;
    // WS_CAPTION is made of two bits, so both must be present; a plain border alone does not give
    // a title bar.
    if ((cs.style & WS_CAPTION) != WS_CAPTION)
        f |= Qt::FramelessWindowHint;
    else {
        // CustomizeWindowHint switches off Qt's default title bar buttons, so a close button
        // appears only with WS_SYSMENU.
        f |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (cs.style & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    w->setWindowFlags(f);
    w->setSizeGripEnabled(false);
    return w;
}

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height: with a base of 6 by 12, x 10 becomes 15 and y 14 becomes 21.
void CDialog::MapDialogRect(LPRECT lpRect) const {
    if (!lpRect) return;
    lpRect->left = MulDiv(lpRect->left, m_baseUnits.cx, 4);
    lpRect->right = MulDiv(lpRect->right, m_baseUnits.cx, 4);
    lpRect->top = MulDiv(lpRect->top, m_baseUnits.cy, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, m_baseUnits.cy, 8);
}

// Without a face name the template's point size is ignored too, and 9 points are used. The caller
// owns the returned font and must delete it.
HFONT AfxCreateDialogFont(const CDialogTemplate& t, CSize* pBaseUnits) {
    const CString face = t.fontFace.isEmpty() ? CString(kDefaultDialogFace) : AnsiFromQString(t.fontFace);
    const int points = t.fontFace.isEmpty() ? 9 : t.pointSize;
    if (pBaseUnits) *pBaseUnits = AfxDialogBaseUnits(face, points, t.weight, t.italic);
    LOGFONTA lf = DialogLogFont(face, points, t.weight, t.italic);
    return CreateFontIndirectA(&lf);
}

// Converts the right and bottom edges rather than the sizes, so that neighbours still touch after
// rounding. With a base width of 6, an item at x 1 and 1 wide runs from 2 to 3, and an item at x 2
// starts at 3.
static CRect MapUnits(CSize base, int x, int y, int cx, int cy) {
    return CRect(MulDiv(x, base.cx, 4), MulDiv(y, base.cy, 8), MulDiv(x + cx, base.cx, 4),
                 MulDiv(y + cy, base.cy, 8));
}

// Returns the id of the last default push button in the template, or 0 when it has none.
UINT AfxCreateDialogItems(CWnd* pHost, const CDialogTemplate& t, HFONT hFont, CSize base) {
    QWidget* w = pHost->GetWidget();
    UINT defId = 0;
    QmRegisterControlClasses();
    for (const CDialogItemTemplate& item : t.items) {
        CRect r = MapUnits(base, item.x, item.y, item.cx, item.cy);
        CString cls = AnsiFromQString(item.cls);
        if (cls == "#32770") cls = "";
        // The structure lists height before width and y before x, and a child's id travels in the
        // menu field.
        CREATESTRUCT cs{nullptr,       nullptr,    reinterpret_cast<HMENU>((uintptr_t)(UINT)item.id),
                        pHost->m_hWnd, r.Height(), r.Width(),
                        r.top,         r.left,     (LONG)item.style,
                        nullptr,       cls,        item.exStyle};
        QWidget* c = QmCreateWidgetForClass(cs, w);
        // An item whose widget cannot be made is left out, and the rest of the dialog is still
        // built.
        if (!c) continue;
        c->setProperty(QM_PROP_CLASS, item.cls);
        c->setProperty(QM_PROP_ID, item.id);
        c->setProperty(QM_PROP_STYLE, (uint)item.style);
        c->setProperty(QM_PROP_EXSTYLE, (uint)item.exStyle);
        c->setGeometry(r.left, r.top, r.Width(), r.Height());
        c->setFont(w->font());
        // The items share this one handle, which stays the caller's to delete.
        c->setProperty(QM_PROP_FONT, (qulonglong)(uintptr_t)hFont);
        if (item.textIsId) {
            // A picture static names its picture by resource id.
            const UINT id = item.text.toUInt();
            auto* s = dynamic_cast<QmStatic*>(c);
            if (s && (item.style & SS_TYPEMASK) == SS_BITMAP) {
                QImage img = AfxLoadBitmapImage(id);
                // A picture that cannot be loaded leaves the handle null.
                s->m_hBitmap = img.isNull() ? nullptr : CreateBitmapFromImage(img);
                s->setImage(img);
            } else if (s && (item.style & SS_TYPEMASK) == SS_ICON) {
                s->m_hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(id));
                s->setImage(QmIconImage(s->m_hIcon));
            }
        } else if (!item.text.isEmpty()) {
            QmSetWidgetText(c, item.text);
        }
        // The same style bits mean other things in other classes, so the class name is checked as
        // well.
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            item.cls.compare(QLatin1String(WC_BUTTON), Qt::CaseInsensitive) == 0)
            defId = (UINT)item.id;
        // Runs once the style, place, font and text are set, so that a widget's creation hook can
        // rely on them.
        QmAfterCreate(c);
        if (item.style & WS_DISABLED) c->setEnabled(false);
        // Hiding explicitly matters: Qt would otherwise show the item together with its parent.
        c->setVisible((item.style & WS_VISIBLE) != 0);
    }
    return defId;
}

BOOL CDialog::CreateIndirect(const CDialogTemplate& t, CWnd* pParentWnd) {
    AfxEnsureQtApplication();
    // The object may be created again, so the font of the previous window is released here.
    if (m_hDialogFont) DeleteObject(m_hDialogFont);
    m_hDialogFont = AfxCreateDialogFont(t, &m_baseUnits);
    m_nIDTemplate = t.id;
    m_bEnded = FALSE;
    // The answer RunModal gives if the dialog never gets a result.
    m_nModalResult = -1;
    const bool child = (t.style & WS_CHILD) != 0;
    // A top-level dialog falls back to the main window as its owner; a child has no such fallback
    // and fails without a parent.
    CWnd* owner = pParentWnd ? pParentWnd : (child ? nullptr : AfxGetMainWnd());
    if (child && !owner) return FALSE;
    const CRect size = MapUnits(m_baseUnits, 0, 0, t.cx, t.cy);
    const CRect pos = MapUnits(m_baseUnits, t.x, t.y, 0, 0);
    const CString caption = AnsiFromQString(t.caption);
    // Modal dialogs and hidden templates start hidden; the caller shows them.
    if (!CreateEx(t.exStyle, "#32770", caption, t.style & ~WS_VISIBLE, child ? pos.left : 0,
                  child ? pos.top : 0, size.Width(), size.Height(),
                  owner && owner->GetWidget() ? owner->m_hWnd : nullptr,
                  child ? reinterpret_cast<HMENU>((uintptr_t)t.id) : nullptr, nullptr))
        return FALSE;
    QWidget* w = GetWidget();
    // A child dialog whose template is not WS_VISIBLE stays hidden when its parent shows, as in
    // Windows (a widget not hidden explicitly would show with its parent); its owner shows it.
    if (child && !(t.style & WS_VISIBLE)) w->hide();
    if (!child) {
        // A sizing border lets the window be resized; other dialogs keep their template's size.
        if (t.style & WS_THICKFRAME)
            w->resize(size.Width(), size.Height());
        else
            w->setFixedSize(size.Width(), size.Height());
        SetOwner(owner);
    }
    // Must come before the items, which copy the font of this window's widget.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hDialogFont), FALSE);
    if (UINT def = AfxCreateDialogItems(this, t, m_hDialogFont, m_baseUnits)) m_nDefID = def;
    // A template position of 0, 0 counts as none and centres the dialog. Other positions are
    // relative to the owner's client area.
    if (!child && (pos.left || pos.top) && !(t.style & DS_CENTER)) {
        CPoint p(pos.left, pos.top);
        if (owner && owner->GetWidget()) owner->ClientToScreen(&p);
        w->move(p.x, p.y);
    } else if (!child) {
        CenterWindow(owner);
    }
    CWnd* first = GetNextDlgTabItem(nullptr);
    // TRUE from the handler asks for the focus on the first tab stop, which is looked up again
    // because the handler may have enabled, disabled or hidden controls. FALSE leaves the focus
    // where the handler put it.
    if (SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first ? first->m_hWnd : nullptr), 0)) {
        if (CWnd* f = GetNextDlgTabItem(nullptr)) f->SetFocus();
    }
    // The handler may have ended the dialog or destroyed its window, hence the tests. A modal
    // dialog is shown later, by RunModal.
    if (m_hWnd && !m_bModal && (t.style & WS_VISIBLE) && !m_bEnded) ShowWindow(SW_SHOW);
    return m_hWnd != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    const CDialogTemplate* t = AfxFindDialogTemplate(nIDTemplate);
    if (!t) return FALSE;
    m_bModal = FALSE;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return CreateIndirect(*t, m_pParentWnd);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

// Loads the variables into the controls. An override that sets the focus itself returns FALSE, so
// that CreateIndirect does not move it.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A refused value keeps the dialog open, with the focus already back on its field.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::OnClose() {
    // Closing the window is the Cancel button.
    CWnd* cancel = GetDlgItem(IDCANCEL);
    // A disabled Cancel button blocks closing, while a missing one does not. The command goes
    // through the message map, so a derived class's own handler is reached.
    if (cancel && !cancel->IsWindowEnabled()) return;
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
}

void CModalWnd::EndModalRun(INT_PTR nResult, BOOL bLoop) {
    // Stored before the window test and before any loop runs, so that ending the dialog during
    // WM_INITDIALOG still counts: RunModal sees m_bEnded and returns this result at once.
    m_nModalResult = nResult;
    m_bEnded = TRUE;
    if (!m_hWnd) return;
    if (bLoop) EndModalLoop((int)nResult);
    ShowWindow(SW_HIDE);
}

INT_PTR CModalWnd::RunModal() {
    if (!m_hWnd || m_bEnded) return m_nModalResult;
    // Set before showing, because Qt ignores a change of modality on a visible window.
    GetWidget()->setWindowModality(Qt::ApplicationModal);
    ShowWindow(SW_SHOW);
    RunModalLoop();
    return m_nModalResult;
}

void CModalWnd::FinishModal() {
    // Read first, since the link to the owner may not outlast the window.
    CWnd* owner = GetOwner();
    if (m_hWnd) DestroyWindow();
    if (owner && owner->GetWidget()) owner->GetWidget()->activateWindow();
}

void CDialog::EndDialog(int nResult) {
    EndModalRun(nResult, m_bModal);
}

BOOL CDialog::BeginModal(CWnd* pOwner) {
    const CDialogTemplate* t = AfxFindDialogTemplate(m_nIDTemplate);
    if (!t) return FALSE;
    // Set before creation, so that CreateIndirect does not show the window itself and an EndDialog
    // from its handler is treated as modal.
    m_bModal = TRUE;
    if (pOwner) m_pParentWnd = pOwner;
    if (!CreateIndirect(*t, m_pParentWnd)) return FALSE;
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    m_bModal = TRUE;
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    // An owner object without a window counts as no owner.
    if (owner && !owner->GetSafeHwnd()) owner = nullptr;
    const INT_PTR r = AfxGetUiServices()->RunModal(*this, owner);
    m_bModal = FALSE;
    return r;
}

void CDialog::NextDlgCtrl() const {
    if (CWnd* n = GetNextDlgTabItem(GetFocus())) n->SetFocus();
}

void CDialog::PrevDlgCtrl() const {
    if (CWnd* n = GetNextDlgTabItem(GetFocus(), TRUE)) n->SetFocus();
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (!pWndCtrl) return;
    pWndCtrl->SetFocus();
    if (auto* e = qobject_cast<QLineEdit*>(pWndCtrl->GetWidget())) e->selectAll();
}

// The id is in the low word and the DC_HASDEFID mark in the high one. IDOK is the default when
// none was set.
DWORD CDialog::GetDefID() const {
    return m_nDefID ? (DWORD)MAKELONG(m_nDefID, DC_HASDEFID) : (DWORD)MAKELONG(IDOK, DC_HASDEFID);
}

void CDialog::SetDefID(UINT nID) {
    auto setDefault = [this](UINT id, bool on) {
        if (CWnd* b = GetDlgItem((int)id))
            if (auto* pb = qobject_cast<QPushButton*>(b->GetWidget())) {
                pb->setDefault(on);
                const DWORD s = b->GetStyle();
                // Only the two push button types are rewritten; a button of another type, such as
                // owner-drawn, keeps its own.
                if ((s & BS_TYPEMASK) <= BS_DEFPUSHBUTTON)
                    pb->setProperty(QM_PROP_STYLE,
                                    (uint)((s & ~BS_TYPEMASK) | (on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)));
            }
    };
    // The old button is cleared before the new one is marked, so setting the same id twice leaves
    // it marked.
    if (m_nDefID) setDefault(m_nDefID, false);
    m_nDefID = nID;
    setDefault(nID, true);
}

LRESULT CDialog::OnGetDefID(WPARAM, LPARAM) {
    return (LRESULT)GetDefID();
}

LRESULT CDialog::OnSetDefID(WPARAM wParam, LPARAM) {
    SetDefID((UINT)wParam);
    return TRUE;
}

// Enter presses the focused push button or the default one; Esc is Cancel.
BOOL AfxDialogKey(CWnd* pDlg, MSG* pMsg, UINT nDefID) {
    // FALSE lets the message go on to its control; TRUE means it has been used up.
    if (pMsg->message != WM_KEYDOWN || !pDlg->GetSafeHwnd()) return FALSE;
    QWidget* target = reinterpret_cast<QWidget*>(pMsg->hwnd);
    // Keys aimed at a widget in another top-level window are not this dialog's.
    if (!target || target->window() != pDlg->GetWidget()) return FALSE;
    if (pMsg->wParam == VK_ESCAPE) {
        // With its list open, a combo box needs Esc to close the list.
        if (auto* c = qobject_cast<QComboBox*>(target); c && c->view()->isVisible()) return FALSE;
        CWnd* cancel = pDlg->GetDescendantWindow(IDCANCEL);
        // A disabled Cancel button swallows the key.
        if (cancel && !cancel->IsWindowEnabled()) return TRUE;
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                          reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        return TRUE;
    }
    if (pMsg->wParam != VK_RETURN) return FALSE;
    // A multi-line edit with ES_WANTRETURN takes Enter as a new line.
    if (auto* m = qobject_cast<QPlainTextEdit*>(target); m && (QmStyleOf(m) & ES_WANTRETURN)) return FALSE;
    if (auto* pb = qobject_cast<QPushButton*>(target); pb && QmIsWindowWidget(pb)) {
        pb->click();
        return TRUE;
    }
    CWnd* button = pDlg->GetDescendantWindow((int)nDefID);
    // A disabled default button swallows Enter, but the command is still sent when no button has
    // that id.
    if (button && !button->IsWindowEnabled()) return TRUE;
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)nDefID, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button ? button->m_hWnd : nullptr));
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // A child dialog (a property page) leaves the keys to the window that holds it.
    if (GetStyle() & WS_CHILD) return CWnd::PreTranslateMessage(pMsg);
    // LOWORD drops the DC_HASDEFID mark and leaves the bare id.
    return AfxDialogKey(this, pMsg, LOWORD(GetDefID()));
}
