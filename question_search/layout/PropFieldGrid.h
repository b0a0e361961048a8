// The field grid of the "表示" page: for every big and small question, whether its answer field,
// answer and explanation are printed. The page's placeholder static hosts a check grid that shows
// the records; the records stay here when the page's windows are gone.
#pragma once
#include "gui/controls/CheckGrid.h"
#include "platform/afxwin/Static.h"
#include "question_search/generation/QmpLayout.h"

#include <vector>

// A grid row: the question's numbers and its three parts, +1 ticked, -1 not.
struct VisibleGridRecord {
    int nBig, nSmall;
    int nField, nAnswer, nExplanation;
};

class CVisibleGrid : public CCheckGrid {
    DECLARE_DYNAMIC(CVisibleGrid)
public:
    enum { kColumns = 3 };
    void SetRecords(const std::vector<VisibleGridRecord>& records) { m_Records = records; }
    // The records with the ticks read from the cells (nothing read without rows).
    std::vector<VisibleGridRecord> ReadRecords() const;
    const std::vector<VisibleGridRecord>& GetRecords() const { return m_Records; }
    // Preset 0: answer fields, 1: answers, 2: answers and explanations, by the grid's rule.
    void ApplyPreset(int nPreset);

protected:
    void OnSetup() override;
    void OnTH_DClicked(int col) override;
    void OnSH_DClicked(int row) override;
    // Both headings may be resized by dragging (the kit's questions; our grid has no dragging).
    virtual BOOL OnCanSizeTopHdg() { return TRUE; }
    virtual BOOL OnCanSizeSideHdg() { return TRUE; }

private:
    void ShowRecords();
    CFont m_Font;
    std::vector<VisibleGridRecord> m_Records;
};

class CPropFieldGrid : public CStatic {
    DECLARE_DYNAMIC(CPropFieldGrid)
public:
    virtual void SetRows(const QmpQuestionLayout* rows, int count);
    // Only once the grid was made; otherwise out stays as it is.
    virtual void GetRows(QmpQuestionLayout* out);
    virtual int GetRowCount();
    virtual void ApplyPreset(int nPreset);
    // Over the placeholder, shrunk by a pixel, as control 1 with the focus.
    virtual BOOL CreateGrid();

    BOOL IsGridCreated() const { return m_bCreated; }
    CVisibleGrid& Grid() { return m_Grid; }

private:
    std::vector<QmpQuestionLayout> m_Rows;
    CVisibleGrid m_Grid;
    BOOL m_bCreated = FALSE;
};
