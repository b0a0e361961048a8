// The grid of the answer display: a row per big and small question with check boxes for its
// answer field, answer and explanation.
#pragma once

#include "gui/controls/CheckGrid.h"
#include "sheet_editor/shell/AnswerChecks.h"

#include <vector>

class CAnswerDisplayPreview : public CCheckGrid {
    DECLARE_DYNAMIC(CAnswerDisplayPreview)
public:
    std::vector<AnswerDisplayRow> m_Rows;

    // Buttons 1022 to 1024 of the dialog.
    void ApplyButton(int id);

protected:
    void OnSetup() override;
    void OnTH_DClicked(int col) override;
    void OnSH_DClicked(int row) override;

private:
    CFont m_Font;
};
