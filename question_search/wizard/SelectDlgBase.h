// The wizard's selection pages: each has its index in the wizard, a storage of what was chosen,
// a step-complete state that the main dialog's navigation follows, and the enter and leave
// protocol of a page switch. The listing pages share the heading that names the chosen book and
// the number prefix of index entries.
#pragma once
#include "platform/gdi/GdiObject.h"
#include "question_search/data/selection/WizardDataStorage.h"
#include "question_search/wizard/ChildDlgBase.h"

#include <memory>

class CMainDlgBase;
class CMdbController;
struct VARIANT;

// A text column of a row the pages list, in cp932; empty for NULL.
CString WizardFieldText(const VARIANT& value);

class CSelectDlgBase : public CChildDlgBase {
    DECLARE_DYNAMIC(CSelectDlgBase)
public:
    enum { kEnterDone = -1, kEnterFailed = -2 };

    CSelectDlgBase(UINT nIDTemplate, CWnd* pParent);
    ~CSelectDlgBase() override;

    virtual int GetPageIndex() const { return m_nPageIndex; }
    virtual void SetPageIndex(int nIndex) { m_nPageIndex = nIndex; }
    virtual int IsStepComplete() const { return m_nStepComplete; }
    // The page becomes the current one: it reads its candidates and restores the choice from
    // its storage; kEnterDone, or kEnterFailed when it cannot be filled.
    virtual int Enter() = 0;
    // The page stops being the current one and writes the choice into its storage.
    virtual int Leave() { return kEnterDone; }
    virtual CWizardDataStorageBase* GetStorage() const { return m_pStorage.get(); }
    virtual void SetStepComplete(int nComplete) { m_nStepComplete = nComplete; }
    // Keeps at any resolution the pixel sizes and font height the page has at 96 dpi.
    virtual void AdaptToScreenDpi();
    virtual CWizardDataStorageBase* CreateStorage() = 0;
    virtual void ScaleRectTo96Dpi(RECT* pRect, int nDpi);

    // The rescaling for a resolution given (96 changes nothing).
    void AdaptToDpi(int nDpi);
    // The main dialog the page belongs to (its parent).
    CMainDlgBase* GetMainDlg() const;
    // Sets the flag and reports it to the main dialog.
    void ReportStepComplete(int nComplete);

    void GetInitialRect(RECT* pRect) override { GetPlacementRect(pRect); }
    void GetPlacementRect(RECT* pRect) override;
    UINT GetMessageCaptionId() override { return 102; }

protected:
    BOOL OnInitDialog() override;

    std::unique_ptr<CWizardDataStorageBase> m_pStorage;
    int m_nPageIndex = 0;
    int m_nStepComplete = 0;
    CFont m_Font;
};

class CSelectDlgConcreteBase : public CSelectDlgBase {
    DECLARE_DYNAMIC(CSelectDlgConcreteBase)
public:
    using CSelectDlgBase::CSelectDlgBase;

    // The heading's label and name (the book and output pages have none).
    virtual void SetHeadingLabel(const CString& /*strLabel*/) {}
    virtual void SetHeadingName(const CString& /*strName*/) {}
    // "選択された" and the mode text, and the chosen book's name, into the heading.
    virtual void UpdateHeading();
    // The number prefix of an index entry: levels at positions 1 to nCount.
    virtual CString FormatIndexNumber(const int* pLevels, int nCount);

    // The book page's storage (the mode, the book, the numbering).
    CWDSSelectBook* GetBookStorage() const;

protected:
    BOOL OnInitDialog() override;

    CMdbController* m_pMdbController = nullptr; // not owned
};
