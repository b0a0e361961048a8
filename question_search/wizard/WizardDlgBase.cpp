/*
 * Builds the two bars as child dialogs and keeps them in step with the main dialog. OnInitDialog
 * in the base class lays the ground, wraps the template's controls in hover buttons and places
 * them, asking the derived bar for ids, pictures and positions through virtual calls.
 * OnPageChanged and OnStepsChanged then copy the main dialog's current and furthest step into the
 * bar, which redraws its marks and enabling from those copies. A click changes nothing in the bar
 * itself: it goes to the main dialog's GoToStep. OnPageChanged has to run before OnStepsChanged
 * when both values move, because the bottom bar's enabling compares the two.
 */
#include "question_search/wizard/WizardDlgBase.h"

#include "platform/afxwin/Static.h"
#include "platform/afxwin/WinApp.h"
#include "question_search/data/SearchMessage.h"
#include "question_search/wizard/FatalStop.h"
#include "question_search/wizard/MainDlgBase.h"

#include <QPalette>
#include <QWidget>

#include <new>

IMPLEMENT_DYNAMIC(CWizardDlgBase, CChildDlgBase)

BEGIN_MESSAGE_MAP(CWizardDlgBase, CChildDlgBase)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// The hand every bar button shows.
constexpr int kButtonCursor = 20201;
// The question step, where the jump button leads.
constexpr int kQuestionStep = 4;
// The jump button is offered on the book, chapter and section pages.
constexpr int kLastPageWithJump = 2;
// Steps count from 0, so this is also the index of the last of the six navigation buttons.
constexpr int kOutputPage = 5;
// Help keeps this distance from the bar's right edge.
constexpr int kHelpRightMargin = 10;
// The logo of the navigation bar sits above its bottom edge.
constexpr int kLogoLeft = 30, kLogoBottomGap = 50;

// One row ties a control of the dialog template to its pictures and its pixel position. A row's
// place in its table is the button index that GetButton, GetButtonId and GetButtonBitmaps take, so
// reordering rows renumbers the buttons.
struct CButtonPlace {
    int nId;
    HOVER_BUTTON_BITMAPS bitmaps;
    int x, y;
};

// Back, Next, Help, Close and the jump to the question step.
const CButtonPlace kBottomButtons[CDlgWizardBottom::kButtonCount] = {
    {CDlgWizardBottom::IDC_BACK, {kButtonCursor, 1001, 1002, 0, 0, 0, 1}, 39, 25},
    {CDlgWizardBottom::IDC_NEXT, {kButtonCursor, 1004, 1005, 0, 0, 1003, 1}, 364, 25},
    {CDlgWizardBottom::IDC_HELP_BUTTON, {kButtonCursor, 1013, 1014, 0, 0, 0, 1}, 489, 11},
    {CDlgWizardBottom::IDC_CLOSE_BUTTON, {kButtonCursor, 1011, 1012, 0, 0, 0, 1}, 489, 43},
    {CDlgWizardBottom::IDC_TO_QUESTIONS, {kButtonCursor, 1009, 1010, 0, 0, 1008, 1}, 184, 25},
};
// Next on the output page starts the output: it is never shown disabled.
const HOVER_BUTTON_BITMAPS kOutputNext = {kButtonCursor, 1004, 1005, 0, 0, 0, 1};

// One button per step: book or field, chapter, section, item, questions, output.
const CButtonPlace kNaviButtons[CDlgWizardNavi::kButtonCount] = {
    {3052, {kButtonCursor, 1016, 1017, 0, 1018, 1015, 1}, 18, 115},
    {3053, {kButtonCursor, 1020, 1021, 0, 1022, 1019, 1}, 18, 175},
    {3054, {kButtonCursor, 1032, 1033, 0, 1034, 1031, 1}, 48, 223},
    {3055, {kButtonCursor, 1036, 1037, 0, 1038, 1035, 1}, 48, 270},
    {3057, {kButtonCursor, 1024, 1025, 0, 1026, 1023, 1}, 18, 322},
    {3056, {kButtonCursor, 1028, 1029, 0, 1030, 1027, 1}, 18, 382},
};

// An index outside the table gives 0, not a read past its end.
template <size_t N> int ButtonIdOf(const CButtonPlace (&places)[N], int nIndex) {
    return nIndex >= 0 && nIndex < (int)N ? places[nIndex].nId : 0;
}

// An index outside the table gives a set with every member zero.
template <size_t N> HOVER_BUTTON_BITMAPS BitmapsOf(const CButtonPlace (&places)[N], int nIndex) {
    return nIndex >= 0 && nIndex < (int)N ? places[nIndex].bitmaps : HOVER_BUTTON_BITMAPS{};
}

// Each button to its pixel position, its size kept.
template <size_t N> void PlaceAt(CWizardDlgBase& bar, const CButtonPlace (&places)[N]) {
    for (const CButtonPlace& place : places) {
        // A control missing from the template has no rectangle and is passed over, which also
        // keeps the GetDlgItem result below from being null.
        CRect rect;
        if (bar.GetControlRect(place.nId, &rect))
            bar.GetDlgItem(place.nId)->MoveWindow(place.x, place.y, rect.Width(), rect.Height(), TRUE);
    }
}

} // namespace

CWizardDlgBase::CWizardDlgBase(UINT nIDTemplate, CWnd* pParent) : CChildDlgBase(nIDTemplate, pParent) {}

CWizardDlgBase::~CWizardDlgBase() {
    // A virtual call in a destructor runs this class's own version. After PostNcDestroy has done
    // the work, the list is already empty here.
    DeleteButtons();
}

CMainDlgBase* CWizardDlgBase::GetMainDlg() const {
    // Gives null when the parent is absent or of another type, so each caller tests the result
    // before using it.
    return dynamic_cast<CMainDlgBase*>(m_pParentWnd);
}

CHoverBitmapButton* CWizardDlgBase::GetButton(int nIndex) const {
    // Null for an index out of range, and for every index before CreateButtons has run or after
    // DeleteButtons.
    return nIndex >= 0 && nIndex < (int)m_Buttons.size() ? m_Buttons[nIndex] : nullptr;
}

// The order matters: the buttons must wrap their controls before they are placed, and
// LayoutControls shifts controls from the positions that PlaceButtons gave them. The pure virtual
// methods used here could not be called from the constructor, where the derived bar does not exist
// yet.
BOOL CWizardDlgBase::OnInitDialog() {
    CChildDlgBase::OnInitDialog();
    m_BackgroundBrush.CreateSolidBrush(GetBackgroundColour());
    m_Background.LoadBitmap(GetBackgroundBitmapId());
    ShowBackground();
    CreateButtons();
    PlaceButtons();
    LayoutControls();
    return TRUE;
}

void CWizardDlgBase::ShowBackground() {
    // A dialog's own window draws only its ground colour: the picture is a static beneath the
    // buttons, the colour the window's ground.
    if (QWidget* w = GetWidget()) {
        const COLORREF c = GetBackgroundColour();
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    }
    // Without a loaded bitmap the bar keeps its plain ground colour and gets no picture control.
    if (!m_Background.GetSafeHandle()) return;
    BITMAP bm{};
    m_Background.GetBitmap(&bm);
    if (!m_BackgroundPicture.Create(nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP,
                                    CRect(0, 0, bm.bmWidth, bm.bmHeight), this, kBackgroundPictureId))
        return;
    m_BackgroundPicture.SetBitmap(m_Background);
    m_BackgroundPicture.MoveWindow(0, 0, bm.bmWidth, bm.bmHeight, FALSE);
    m_BackgroundPicture.SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CWizardDlgBase::CreateButtons() {
    for (int i = 0; i < GetButtonCount(); ++i) {
        CHoverBitmapButton* pButton = new (std::nothrow) CHoverBitmapButton;
        if (!pButton) SearchFatalOutOfMemory(this);
        // The list takes the button before anything below can throw, so DeleteButtons still frees
        // it when the start fails halfway.
        m_Buttons.push_back(pButton);
        // Pictures that cannot be loaded end the run; they have no message of their own.
        if (!pButton->SubclassDlgItem(GetButtonId(i), this) || !pButton->Init(GetButtonBitmaps(i)))
            throw SearchFatalStop();
    }
}

void CWizardDlgBase::DeleteButtons() {
    for (CHoverBitmapButton* pButton : m_Buttons) delete pButton;
    // Emptying the list keeps the second call, from the destructor, from deleting the same buttons
    // again.
    m_Buttons.clear();
}

void CWizardDlgBase::PostNcDestroy() {
    DeleteButtons();
    CChildDlgBase::PostNcDestroy();
}

// The old mark has to go while m_nCurrentIndex still names the old page. Moving from step 2 to
// step 3 unmarks button 2, stores 3, then marks button 3; with the index stored first, button 2
// would stay marked.
void CWizardDlgBase::OnPageChanged() {
    UnmarkCurrent();
    m_nCurrentIndex = QueryCurrentStep();
    MarkCurrent();
}

void CWizardDlgBase::OnStepsChanged() {
    m_nFurthestStep = QueryFurthestStep();
    UpdateEnabling();
}

void CWizardDlgBase::ShowHelp() {
    if (CMainDlgBase* pMain = GetMainDlg()) pMain->WinHelp(0, HELP_FINDER);
}

BOOL CWizardDlgBase::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillRect(&client, &m_BackgroundBrush);
    // TRUE reports the ground as erased, so no default erasing follows.
    return TRUE;
}

void CWizardDlgBase::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillRect(&client, &m_BackgroundBrush);
    if (!m_Background.GetSafeHandle()) return;
    CRect place;
    // This rectangle is in the parent's coordinates. Just its width and height are used, and the
    // picture is drawn from the bar's own corner.
    GetPlacementRect(&place);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* pOld = memory.SelectObject(&m_Background);
    dc.BitBlt(0, 0, place.Width(), place.Height(), &memory, 0, 0, SRCCOPY);
    // The old bitmap goes back before the memory DC is destroyed, so that m_Background is not left
    // selected in a dying DC.
    memory.SelectObject(pOld);
}

void CWizardDlgBase::OnContextMenu(CWnd* /*pWnd*/, CPoint pos) {
    if (CMainDlgBase* pMain = GetMainDlg()) pMain->TrackAboutMenu(pos);
}

int CWizardDlgConcreteBase::QueryCurrentStep() {
    CMainDlgBase* pMain = GetMainDlg();
    // Without a main dialog the bar behaves as on the first step.
    return pMain ? pMain->GetCurrentStep() : 0;
}

int CWizardDlgConcreteBase::QueryFurthestStep() {
    CMainDlgBase* pMain = GetMainDlg();
    return pMain ? pMain->GetReachableStep() : 0;
}

// The button bar.

BEGIN_MESSAGE_MAP(CDlgWizardBottom, CWizardDlgConcreteBase)
ON_BN_CLICKED(CDlgWizardBottom::IDC_BACK, OnBack)
ON_BN_CLICKED(CDlgWizardBottom::IDC_NEXT, OnNext)
ON_BN_CLICKED(CDlgWizardBottom::IDC_TO_QUESTIONS, OnToQuestions)
ON_BN_CLICKED(CDlgWizardBottom::IDC_HELP_BUTTON, OnHelpButton)
ON_BN_CLICKED(CDlgWizardBottom::IDC_CLOSE_BUTTON, OnCloseButton)
END_MESSAGE_MAP()

void CDlgWizardBottom::GetPlacementRect(RECT* pRect) {
    CRect client;
    // The bar is a child window, so its place is worked out from the parent's client area, not its
    // own.
    GetParentClientRect(&client);
    *pRect = WizardBottomRect(client);
}

int CDlgWizardBottom::GetButtonId(int nIndex) {
    return ButtonIdOf(kBottomButtons, nIndex);
}

HOVER_BUTTON_BITMAPS CDlgWizardBottom::GetButtonBitmaps(int nIndex) {
    return BitmapsOf(kBottomButtons, nIndex);
}

void CDlgWizardBottom::PlaceButtons() {
    PlaceAt(*this, kBottomButtons);
}

// Shifts the right-hand buttons as one group and leaves Back where the table put it. With a client
// width of 640 and Help ending at 589, dx is 640 - 589 - 10 = 41, so Next moves from 364 to 405. A
// second run finds Help already in place and shifts by 0.
void CDlgWizardBottom::LayoutControls() {
    CRect client, help;
    GetClientRect(&client);
    if (!GetControlRect(IDC_HELP_BUTTON, &help)) return;
    const int dx = client.right - help.right - kHelpRightMargin;
    for (int nID : {IDC_NEXT, IDC_TO_QUESTIONS, IDC_HELP_BUTTON, IDC_CLOSE_BUTTON}) MoveControl(nID, dx, 0);
}

// Sets the whole state afresh for each page, so nothing needs undoing first. Page 0 hides Back,
// pages 0 to 2 show the jump button, and page 5 swaps the pictures of Next; another page puts the
// table's pictures back.
void CDlgWizardBottom::MarkCurrent() {
    if (CWnd* pBack = GetDlgItem(IDC_BACK)) pBack->ShowWindow(m_nCurrentIndex != 0 ? SW_SHOW : SW_HIDE);
    if (CWnd* pJump = GetDlgItem(IDC_TO_QUESTIONS))
        pJump->ShowWindow(m_nCurrentIndex <= kLastPageWithJump ? SW_SHOW : SW_HIDE);
    if (CHoverBitmapButton* pNext = GetButton(kNext))
        pNext->SetBitmaps(m_nCurrentIndex == kOutputPage ? kOutputNext : kBottomButtons[kNext].bitmaps);
}

void CDlgWizardBottom::UpdateEnabling() {
    // Next needs a reachable step beyond the current one: on step 2 with 4 as the furthest it is
    // enabled, on step 4 it is not.
    if (CHoverBitmapButton* pNext = GetButton(kNext)) pNext->Enable(m_nCurrentIndex < m_nFurthestStep);
    if (CHoverBitmapButton* pJump = GetButton(kToQuestions)) pJump->Enable(m_nFurthestStep >= kQuestionStep);
}

void CDlgWizardBottom::OnBack() {
    // Counts from the main dialog's own step, not from the bar's copy, which changes only in
    // OnPageChanged.
    if (CMainDlgBase* pMain = GetMainDlg()) pMain->GoToStep(pMain->GetCurrentStep() - 1);
}

void CDlgWizardBottom::OnNext() {
    if (CMainDlgBase* pMain = GetMainDlg()) pMain->GoToStep(pMain->GetCurrentStep() + 1);
}

void CDlgWizardBottom::OnToQuestions() {
    if (CMainDlgBase* pMain = GetMainDlg()) pMain->GoToStep(kQuestionStep);
}

void CDlgWizardBottom::OnHelpButton() {
    ShowHelp();
}

void CDlgWizardBottom::OnCloseButton() {
    if (CMainDlgBase* pMain = GetMainDlg()) pMain->SendMessage(WM_CLOSE);
}

// The navigation bar.

BEGIN_MESSAGE_MAP(CDlgWizardNavi, CWizardDlgConcreteBase)
ON_COMMAND_RANGE(3052, 3057, OnStepButton)
END_MESSAGE_MAP()

BOOL CDlgWizardNavi::OnInitDialog() {
    // The base creates and places the buttons first. It also calls LayoutControls, before the logo
    // has its picture and size, which is why the layout runs again at the end.
    CWizardDlgConcreteBase::OnInitDialog();
    m_Logo.LoadBitmap(1041);
    if (auto* pLogo = static_cast<CStatic*>(GetDlgItem(IDC_LOGO))) {
        pLogo->SetBitmap(m_Logo);
        BITMAP bm{};
        if (m_Logo.GetBitmap(&bm)) {
            CRect rect;
            GetControlRect(IDC_LOGO, &rect);
            // The control takes the bitmap's size and keeps its corner; LayoutControls moves it
            // afterwards.
            pLogo->MoveWindow(rect.left, rect.top, bm.bmWidth, bm.bmHeight, TRUE);
        }
    }
    LayoutControls();
    return TRUE;
}

void CDlgWizardNavi::GetPlacementRect(RECT* pRect) {
    CRect client;
    GetParentClientRect(&client);
    *pRect = WizardNaviRect(client);
}

int CDlgWizardNavi::GetButtonId(int nIndex) {
    return ButtonIdOf(kNaviButtons, nIndex);
}

HOVER_BUTTON_BITMAPS CDlgWizardNavi::GetButtonBitmaps(int nIndex) {
    return BitmapsOf(kNaviButtons, nIndex);
}

void CDlgWizardNavi::PlaceButtons() {
    PlaceAt(*this, kNaviButtons);
}

void CDlgWizardNavi::LayoutControls() {
    CRect client, logo;
    GetClientRect(&client);
    if (!GetControlRect(IDC_LOGO, &logo)) return;
    // The offsets cancel the logo's present position, so repeated calls end at the same spot. The
    // gap is measured to the logo's top edge: in a client area 450 high the logo starts at 400.
    MoveControl(IDC_LOGO, kLogoLeft - logo.left, client.bottom - kLogoBottomGap - logo.top);
}

// Everything is disabled first, then steps 0 up to the furthest are enabled. A furthest step of 3
// enables buttons 0 to 3; a value above 5 is cut to 5, and a negative one leaves all disabled.
void CDlgWizardNavi::UpdateEnabling() {
    for (CHoverBitmapButton* pButton : m_Buttons) pButton->Enable(FALSE);
    const int nLast = std::min(m_nFurthestStep, kButtonCount - 1);
    for (int i = 0; i <= nLast; ++i)
        if (CHoverBitmapButton* pButton = GetButton(i)) pButton->Enable(TRUE);
}

void CDlgWizardNavi::SetCurrentMarked(BOOL bMarked) {
    // An index without a button is ignored, so no mark is shown for it.
    if (CHoverBitmapButton* pButton = GetButton(m_nCurrentIndex)) pButton->SetMarked(bMarked);
}

void CDlgWizardNavi::ShowStep(int nIndex) {
    if (CMainDlgBase* pMain = GetMainDlg()) pMain->GoToStep(nIndex);
}

// The step is looked up in the table because the ids do not run in step order: 3057 is step 4 and
// 3056 is step 5. Subtracting 3052 from the id would swap the last two.
void CDlgWizardNavi::OnStepButton(UINT nID) {
    for (int i = 0; i < kButtonCount; ++i)
        if (kNaviButtons[i].nId == (int)nID) ShowStep(i);
}
