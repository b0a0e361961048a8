/*
 * Runs a set of dialog pages as tabs of one modal window with OK and Cancel. BeginModal measures
 * the page templates, builds the tabs with empty holder widgets and shows the active page; a
 * page's own window is created inside its holder the first time it is shown. A tab click passes
 * through OnTabChanged and SetActivePage, where the current page can refuse to be left, before
 * ShowPage switches. m_pTabs is null while the sheet is not running, and calls then only change
 * the page list and m_nActive.
 */
#include "platform/afxwin/PropertySheet.h"

#include <QDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/ControlWidgets.h"
#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/WinApp.h"
#include "platform/win/MulDiv.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CModalWnd)

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

BOOL CPropertyPage::OnSetActive() {
    return TRUE;
}

// Moves the controls' values into the page's members; FALSE, when a value fails validation, keeps
// the page active.
BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}

// Nothing is left to store here: the sheet's OnOK has already had OnKillActive accept the data.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnQueryCancel() {
    return TRUE;
}

// An explicit title in m_psp wins, then the caption string resource, then the template's caption;
// a page with none of them gets an empty string.
CString CPropertyPage::GetCaption() const {
    if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return m_psp.pszTitle;
    if (m_nIDCaption) return AfxLoadString(m_nIDCaption);
    const CDialogTemplate* t = AfxFindDialogTemplate(m_nIDTemplate);
    return t ? AnsiFromQString(t->caption) : CString();
}

BEGIN_MESSAGE_MAP(CPropertySheet, CModalWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// A template with the page's child styles.
CDialogTemplate ChildTemplate(const CDialogTemplate& t) {
    CDialogTemplate c = t;
    // WS_VISIBLE is dropped so that the page stays hidden until ShowPage, and the popup and
    // caption styles go because the page lives inside a tab holder.
    c.style = (t.style & ~(WS_POPUP | WS_CAPTION | WS_DISABLED | WS_VISIBLE | WS_SYSMENU | DS_MODALFRAME)) |
              WS_CHILD | DS_CONTROL;
    c.x = c.y = 0;
    return c;
}

// Converts template size from dialog units, which are quarters of the base width and eighths of
// the base height. With a base of 8 x 16, a 200 x 100 template gives 400 x 200 pixels. A template
// without a font is measured at 9 points.
CSize PagePixels(const CDialogTemplate& t) {
    const CString face = t.fontFace.isEmpty() ? CString("ＭＳ Ｐゴシック") : AnsiFromQString(t.fontFace);
    const CSize base = AfxDialogBaseUnits(face, t.fontFace.isEmpty() ? 9 : t.pointSize, t.weight, t.italic);
    return CSize(MulDiv(t.cx, base.cx, 4), MulDiv(t.cy, base.cy, 8));
}

} // namespace

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(AfxLoadString(nIDCaption)), m_pParentWnd(pParentWnd), m_nActive((int)iSelectPage) {}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption ? pszCaption : ""), m_pParentWnd(pParentWnd), m_nActive((int)iSelectPage) {}

CPropertySheet::~CPropertySheet() {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

// The sheet keeps the pointer and does not delete the page, so the page must outlive its place in
// the list. While the sheet runs, the tab is added at once; otherwise BeginModal makes it.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
    if (!pPage) return;
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    if (m_pTabs) m_pTabs->addTab(new QWidget, QmStripMnemonic(QStringFromAnsi(pPage->GetCaption())));
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) {
    RemovePage(GetPageIndex(pPage));
}

void CPropertySheet::RemovePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return;
    CPropertyPage* p = m_pages[(size_t)nPage];
    if (p->m_hWnd) p->DestroyWindow();
    p->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + nPage);
    if (m_pTabs) {
        // Removing the current tab makes Qt select another and emit currentChanged, which would
        // enter OnTabChanged while m_nActive still holds the old index.
        QSignalBlocker block(m_pTabs);
        QWidget* holder = m_pTabs->widget(nPage);
        m_pTabs->removeTab(nPage);
        // removeTab takes the holder out of the tabs without deleting it.
        delete holder;
    }
    // With three pages and index 2 active, removing the last page makes index 1 active; an emptied
    // list gives -1.
    if (m_nActive >= GetPageCount()) m_nActive = GetPageCount() - 1;
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[(size_t)nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == pPage) return (int)i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return GetPage(m_nActive);
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT) {
    m_strCaption = lpszText ? lpszText : "";
    if (m_hWnd) SetWindowText(m_strCaption);
}

QWidget* CPropertySheet::CreateWidget(const CREATESTRUCT&, QWidget* parent) {
    auto* w = new QmDialogWidget(parent);
    w->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                      Qt::WindowSystemMenuHint);
    return w;
}

// Creates the page's window on first use, so a page that is not visited has no m_hWnd. OnOK and
// OnCancel rely on this to skip such pages.
BOOL CPropertySheet::EnsurePage(int nPage) {
    CPropertyPage* p = GetPage(nPage);
    if (!p || !m_pTabs) return FALSE;
    if (p->m_hWnd) return TRUE;
    const CDialogTemplate* t = AfxFindDialogTemplate(p->GetTemplateId());
    if (!t) return FALSE;
    CWnd* holder = CWnd::FromWidget(m_pTabs->widget(nPage));
    return p->CreateIndirect(ChildTemplate(*t), holder);
}

// Switches without asking the page being left; SetActivePage does that first.
void CPropertySheet::ShowPage(int nPage) {
    if (!EnsurePage(nPage)) return;
    m_nActive = nPage;
    {
        // Blocked so that this change does not come back through OnTabChanged as if the user had
        // clicked.
        QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(nPage);
    }
    CPropertyPage* p = GetPage(nPage);
    p->ShowWindow(SW_SHOW);
    p->OnSetActive();
}

BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    // Before the tabs exist the index is only recorded, and BeginModal opens the sheet on it.
    if (!m_pTabs) {
        m_nActive = nPage;
        return TRUE;
    }
    if (nPage == m_nActive && GetPage(nPage)->m_hWnd) return TRUE;
    if (CPropertyPage* cur = GetActivePage(); cur && cur->m_hWnd && !cur->OnKillActive()) return FALSE;
    ShowPage(nPage);
    return TRUE;
}

// Qt has already switched when the signal arrives, so the old tab is put back before the current
// page is asked. With page 0 active and tab 2 clicked, the tabs return to 0 and move to 2 only if
// page 0 accepts; a refusal leaves 0 showing.
void CPropertySheet::OnTabChanged(int nNow) {
    const int was = m_nActive;
    {
        QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(was);
    }
    SetActivePage(nNow);
}

BOOL CPropertySheet::BeginModal(CWnd* pOwner) {
    if (m_pages.empty()) return FALSE;
    if (pOwner) m_pParentWnd = pOwner;
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (owner && !owner->GetSafeHwnd()) owner = nullptr;
    m_bEnded = FALSE;
    m_nModalResult = -1;
    // The tabs hold the largest page; OK and Cancel stand below, on the right.
    CSize page(0, 0);
    // The first page with a template supplies the font that margins and buttons are measured in;
    // with no template at all the sheet does not open.
    const CDialogTemplate* first = nullptr;
    for (CPropertyPage* p : m_pages)
        if (const CDialogTemplate* t = AfxFindDialogTemplate(p->GetTemplateId())) {
            if (!first) first = t;
            CSize s = PagePixels(*t);
            page.cx = std::max(page.cx, s.cx), page.cy = std::max(page.cy, s.cy);
        }
    if (!first) return FALSE;
    const CString face =
        first->fontFace.isEmpty() ? CString("ＭＳ Ｐゴシック") : AnsiFromQString(first->fontFace);
    const CSize base = AfxDialogBaseUnits(face, first->fontFace.isEmpty() ? 9 : first->pointSize);
    // With a base of 8 x 16 the margin is 14 pixels, the gap 8 and a button 100 x 28.
    const int margin = MulDiv(7, base.cx, 4), gap = MulDiv(4, base.cx, 4);
    const int bw = MulDiv(50, base.cx, 4), bh = MulDiv(14, base.cy, 8);
    if (!CreateEx(0, "#32770", m_strCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 100,
                  100, owner ? owner->m_hWnd : nullptr, nullptr))
        return FALSE;
    SetOwner(owner);
    QWidget* w = GetWidget();
    m_pTabs = new QTabWidget(w);
    m_pTabs->setUsesScrollButtons(true);
    for (CPropertyPage* p : m_pages)
        m_pTabs->addTab(new QWidget, QmStripMnemonic(QStringFromAnsi(p->GetCaption())));
    const int barH = m_pTabs->tabBar()->sizeHint().height();
    const int frame = 4;
    const int tabsW = page.cx + 2 * frame, tabsH = page.cy + barH + 2 * frame;
    m_pTabs->setGeometry(margin, margin, tabsW, tabsH);
    const int width = tabsW + 2 * margin, height = margin + tabsH + margin + bh + margin;
    w->setFixedSize(width, height);
    // Connected after the tabs are added, because QTabWidget emits currentChanged when its first
    // tab goes in.
    QObject::connect(m_pTabs, &QTabWidget::currentChanged, w, [this](int now) { OnTabChanged(now); });
    struct {
        UINT id;
        const char* text;
    } buttons[] = {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
    // Places the pair against the right margin: with a width of 500 and the sizes above, OK starts
    // at 278 and Cancel at 386, ending at 486.
    int x = width - margin - 2 * bw - gap;
    for (const auto& b : buttons) {
        CREATESTRUCT cs{
            nullptr,
            nullptr,
            reinterpret_cast<HMENU>((uintptr_t)b.id),
            m_hWnd,
            bh,
            bw,
            height - margin - bh,
            x,
            (LONG)(WS_CHILD | WS_VISIBLE | WS_TABSTOP | (b.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)),
            nullptr,
            WC_BUTTON,
            0};
        QWidget* c = QmCreateWidgetForClass(cs, w);
        c->setProperty(QM_PROP_CLASS, QStringLiteral(WC_BUTTON));
        c->setProperty(QM_PROP_ID, b.id);
        c->setProperty(QM_PROP_STYLE, (uint)cs.style);
        c->setGeometry(x, cs.y, bw, bh);
        QmSetWidgetText(c, QString::fromUtf8(b.text));
        x += bw + gap;
    }
    CenterWindow(owner);
    // The index given to the constructor or left by an earlier run may not fit the list; the first
    // page is used then.
    if (m_nActive < 0 || m_nActive >= GetPageCount()) m_nActive = 0;
    OnInitDialog();
    return m_hWnd != nullptr;
}

BOOL CPropertySheet::OnInitDialog() {
    ShowPage(m_nActive);
    return TRUE;
}

void CPropertySheet::FinishModal() {
    CModalWnd::FinishModal();
    // The tabs belong to the sheet's widget; with the pointer cleared, later calls to AddPage or
    // SetActivePage do not touch them.
    m_pTabs = nullptr;
}

INT_PTR CPropertySheet::DoModal() {
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (owner && !owner->GetSafeHwnd()) owner = nullptr;
    return AfxGetUiServices()->RunModal(*this, owner);
}

void CPropertySheet::EndDialog(int nEndID) {
    EndModalRun(nEndID, TRUE);
}

BOOL CPropertySheet::PressButton(int nButton) {
    if (nButton == PSBTN_OK)
        OnOK();
    else if (nButton == PSBTN_CANCEL)
        OnCancel();
    else
        return FALSE;
    return TRUE;
}

void CPropertySheet::OnOK() {
    // Every page that was shown must accept its data; the first that refuses is shown.
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* p = m_pages[(size_t)i];
        if (!p->m_hWnd) continue;
        if (!p->OnKillActive()) {
            // Read before ShowPage, whose OnSetActive call could start another data exchange.
            const HWND failed = AfxGetLastDataExchangeFailure();
            if (i != m_nActive) ShowPage(i);
            if (CWnd* f = CWnd::FromHandle(failed)) f->SetFocus();
            return;
        }
    }
    // Runs only after the loop above has passed all shown pages, so a refusal leaves no page with
    // its OnOK already called.
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd) p->OnOK();
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
    // All shown pages are asked before the first is told, so one refusal keeps the sheet open with
    // no OnCancel called.
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd && !p->OnQueryCancel()) return;
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd) p->OnCancel();
    EndDialog(IDCANCEL);
}

// Closing the window counts as Cancel, so a page can refuse it too.
void CPropertySheet::OnClose() {
    OnCancel();
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
    return AfxDialogKey(this, pMsg, IDOK);
}
