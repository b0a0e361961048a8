// The layout settings sheet "レイアウト設定": the answer-sheet pattern ("別紙解答"), which parts of
// each question are printed ("表示") and, for the sheet editor's own format only, the width of
// each big question's question part beside its answer field ("配置").
#pragma once
#include "platform/afxwin/PropertySheet.h"
#include "question_search/generation/QmpLayout.h"
#include "question_search/layout/PropFieldGrid.h"
#include "question_search/layout/WidthSlider.h"

#include <vector>

// Holds the chosen pattern as a number from 0 to kPatterns - 1, along with its name, which
// OnInitDialog looks up in the combo box to restore the selection.
class CPropPagePageSequence : public CPropertyPage {
    DECLARE_DYNCREATE(CPropPagePageSequence)
public:
    enum { IDD = 22001, kPatterns = 4 };
    CPropPagePageSequence();
    virtual void SetValues(int nPattern);
    virtual int GetValues();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPatternChanged();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPattern();
    int m_nPattern = 0;
    CString m_strPattern;
    CBitmap m_Bitmaps[kPatterns];
};

// Keeps no rows of its own: values pass straight through to the grid, which also applies the
// presets.
class CPropPageFieldViewPart : public CPropertyPage {
    DECLARE_DYNCREATE(CPropPageFieldViewPart)
public:
    enum { IDD = 808 };
    CPropPageFieldViewPart();
    virtual void SetValues(const QmpQuestionLayout* rows, int count);
    virtual void GetValues(QmpQuestionLayout* out, int count);
    CPropFieldGrid& FieldGrid() { return m_FieldGrid; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPreset(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    CPropFieldGrid m_FieldGrid;
};

// Edits a copy of the big question records. FillFromRows turns the copy into slider items and a
// mode, and StoreFromControls does the reverse when the user confirms, so GetValues returns the
// old widths until then.
class CPropPageFieldLayout : public CPropertyPage {
    DECLARE_DYNCREATE(CPropPageFieldLayout)
public:
    enum { IDD = 810 };
    CPropPageFieldLayout();
    virtual void SetValues(const QmpBigQuestionRecord* records, int count);
    virtual void GetValues(QmpBigQuestionRecord* out, int count);
    virtual int GetRowCount();
    // Has to run before the sliders are created, since it supplies their items and the mode.
    virtual void FillFromRows();
    virtual std::vector<WidthSliderItem> RowsToItems();
    // Returns the value for m_nMode that describes the items.
    virtual int ChooseMode(const std::vector<WidthSliderItem>& items);
    virtual void StoreFromControls();
    virtual void EnableByMode();

    int GetMode() const { return m_nMode; }
    CWidthSliderContForPack& PackRow() { return m_Pack; }
    CWidthSliderGrid& SliderGrid() { return m_Grid; }
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnMode(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<QmpBigQuestionRecord> m_Records;
    // 0: no widths, 1: one width for all big questions, 2: a width for each. Only the slider
    // control belonging to the mode is enabled.
    int m_nMode = 0;
    CWidthSliderContForPack m_Pack;
    CWidthSliderGrid m_Grid;
};

// Owns its pages as members, so their values can be read after the windows are gone. The setters
// come first, then AddPages, and the getters once the sheet has closed.
class CPropSheetFieldConfig : public CPropertySheet {
    DECLARE_DYNAMIC(CPropSheetFieldConfig)
public:
    CPropSheetFieldConfig(CWnd* pParent, BOOL bResearch = FALSE);
    virtual void SetBigQuestionRecords(const QmpBigQuestionRecord* records, int count);
    virtual void SetQuestionLayouts(const QmpQuestionLayout* rows, int count);
    virtual void SetFieldSequence(int nPattern) { m_PageSequence.SetValues(nPattern); }
    // The buffer needs room for GetBigQuestionRecordCount() records.
    virtual void GetBigQuestionRecords(QmpBigQuestionRecord* out) {
        m_FieldLayout.GetValues(out, m_nBigQuestions);
    }
    virtual void GetQuestionLayouts(QmpQuestionLayout* out) { m_FieldViewPart.GetValues(out, m_nLayouts); }
    virtual int GetFieldSequence() { return m_PageSequence.GetValues(); }
    virtual int GetQuestionLayoutCount() { return m_nLayouts; }
    virtual int GetBigQuestionRecordCount() { return m_nBigQuestions; }
    // Takes effect at the next AddPages.
    virtual void SetShowLayoutPage(BOOL bShow) { m_bShowLayout = bShow; }
    virtual void AddPages();

    CPropPagePageSequence m_PageSequence;
    CPropPageFieldViewPart m_FieldViewPart;
    CPropPageFieldLayout m_FieldLayout;

private:
    BOOL m_bShowLayout = TRUE;
    BOOL m_bResearch;
    int m_nBigQuestions = 0;
    int m_nLayouts = 0;
};
