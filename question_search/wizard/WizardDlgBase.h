// The wizard's two bars: the step buttons down the left edge and the Back, Next, jump, Help and
// Close buttons along the bottom. They paint a picture on the blue ground, follow the main
// dialog's current page and furthest reachable step, and move the wizard through it.
#pragma once
#include "platform/afxwin/Static.h"
#include "question_search/wizard/ChildDlgBase.h"
#include "question_search/wizard/HoverBitmapButton.h"

#include <vector>

// A forward declaration is enough for the pointer that GetMainDlg returns; the cast itself needs
// the full class and stays in the source file.
class CMainDlgBase;

// Common part of both bars. It owns the buttons, the ground and the copies of the two step
// numbers, while a derived bar supplies the button table, the bitmap id, the placement and what
// marking and enabling mean.
class CWizardDlgBase : public CChildDlgBase {
    DECLARE_DYNAMIC(CWizardDlgBase)
public:
    CWizardDlgBase(UINT nIDTemplate, CWnd* pParent);
    ~CWizardDlgBase() override;

    virtual void OnPageChanged();
    virtual void OnStepsChanged();
    // The copy taken by the last OnPageChanged. It can lag behind the main dialog, which
    // QueryCurrentStep asks afresh.
    virtual int GetCurrentIndex() const { return m_nCurrentIndex; }
    virtual int GetFurthestStep() const { return m_nFurthestStep; }
    virtual int QueryCurrentStep() = 0;
    virtual int QueryFurthestStep() = 0;
    // Empty by default, for a bar whose MarkCurrent sets its complete state each time. A bar that
    // marks a single button has to override it.
    virtual void UnmarkCurrent() {}
    virtual void MarkCurrent() = 0;
    virtual void UpdateEnabling() = 0;
    virtual void ShowHelp();
    virtual COLORREF GetBackgroundColour() = 0;
    // CreateButtons calls this and GetButtonId with indexes from 0 to GetButtonCount() - 1; both
    // must describe the same button for the same index.
    virtual HOVER_BUTTON_BITMAPS GetButtonBitmaps(int nIndex) = 0;
    virtual void CreateButtons();
    virtual void PlaceButtons() = 0;
    virtual int GetButtonCount() = 0;
    virtual int GetButtonId(int nIndex) = 0;
    virtual void DeleteButtons();
    virtual UINT GetBackgroundBitmapId() = 0;

    UINT GetMessageCaptionId() override { return 102; }
    // The first position and the size painted by OnPaint come from the same rule, so the two
    // agree.
    void GetInitialRect(RECT* pRect) override { GetPlacementRect(pRect); }
    CHoverBitmapButton* GetButton(int nIndex) const;
    CMainDlgBase* GetMainDlg() const;

protected:
    // Must differ from the ids of the bars' own controls, which run from 3046 to 3058, or
    // GetDlgItem could find the picture in place of a button.
    enum { kBackgroundPictureId = 3059 };
    // The ground colour and the background picture behind the buttons.
    void ShowBackground();
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    DECLARE_MESSAGE_MAP()

    int m_nCurrentIndex = 0;
    // Starts at 0, so just the first step counts as reachable until OnStepsChanged runs.
    int m_nFurthestStep = 0;
    // Owning pointers in button index order, freed by DeleteButtons alone.
    std::vector<CHoverBitmapButton*> m_Buttons;
    // Declared ahead of m_BackgroundPicture, which shows it: members are destroyed in reverse
    // order, so the bitmap outlives the control.
    CBitmap m_Background;
    CBrush m_BackgroundBrush;
    CStatic m_BackgroundPicture;
};

// Supplies the step queries from the main dialog and the ground colour that both bars share.
class CWizardDlgConcreteBase : public CWizardDlgBase {
public:
    using CWizardDlgBase::CWizardDlgBase;
    int QueryCurrentStep() override;
    int QueryFurthestStep() override;
    COLORREF GetBackgroundColour() override { return RGB(107, 105, 255); }
};

// The button bar along the bottom (dialog 2010).
class CDlgWizardBottom : public CWizardDlgConcreteBase, public CWizardSingleton<CDlgWizardBottom> {
public:
    enum {
        IDD = 2010,
        IDC_BACK = 3050,
        IDC_TO_QUESTIONS = 3047,
        IDC_NEXT = 3049,
        IDC_HELP_BUTTON = 3048,
        IDC_CLOSE_BUTTON = 3046
    };
    // The order must match the rows of kBottomButtons, since GetButton(kNext) and the table row
    // are found by the same number. The last entry is the count and sizes the table.
    enum { kBack, kNext, kHelp, kClose, kToQuestions, kButtonCount };
    explicit CDlgWizardBottom(CWnd* pParent) : CWizardDlgConcreteBase(IDD, pParent) {}

    void GetPlacementRect(RECT* pRect) override;
    void LayoutControls() override;
    void MarkCurrent() override;
    void UpdateEnabling() override;
    HOVER_BUTTON_BITMAPS GetButtonBitmaps(int nIndex) override;
    void PlaceButtons() override;
    int GetButtonCount() override { return kButtonCount; }
    int GetButtonId(int nIndex) override;
    UINT GetBackgroundBitmapId() override { return 1039; }

protected:
    afx_msg void OnBack();
    afx_msg void OnNext();
    afx_msg void OnToQuestions();
    afx_msg void OnHelpButton();
    afx_msg void OnCloseButton();
    DECLARE_MESSAGE_MAP()
};

// The step buttons down the left edge (dialog 2011).
class CDlgWizardNavi : public CWizardDlgConcreteBase, public CWizardSingleton<CDlgWizardNavi> {
public:
    // The logo's id lies just below the range 3052 to 3057 that OnStepButton handles, so it never
    // arrives there as a step.
    enum { IDD = 2011, IDC_STEP_ARROW = 3058, IDC_LOGO = 3051 };
    enum { kButtonCount = 6 };
    explicit CDlgWizardNavi(CWnd* pParent) : CWizardDlgConcreteBase(IDD, pParent) {}

    void GetPlacementRect(RECT* pRect) override;
    void LayoutControls() override;
    void UnmarkCurrent() override { SetCurrentMarked(FALSE); }
    void MarkCurrent() override { SetCurrentMarked(TRUE); }
    void UpdateEnabling() override;
    HOVER_BUTTON_BITMAPS GetButtonBitmaps(int nIndex) override;
    void PlaceButtons() override;
    int GetButtonCount() override { return kButtonCount; }
    int GetButtonId(int nIndex) override;
    UINT GetBackgroundBitmapId() override { return 1040; }
    virtual void ShowStep(int nIndex);
    virtual void SetCurrentMarked(BOOL bMarked);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnStepButton(UINT nID);
    DECLARE_MESSAGE_MAP()

    CBitmap m_Logo;
};
