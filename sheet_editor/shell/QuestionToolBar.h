// The question toolbar (bar 303): questions, numbers, answers, tables and figures, with the
// add-and-research button over its first button.
#pragma once
#include "sheet_editor/shell/HoverBitmapButton.h"
#include "platform/afxwin/AfxWin.h"

#define ID_QUESTION_ADD_RESEARCH 32884

class CQuestionToolBar : public CToolBar {
public:
    BOOL Create(CFrameWnd* pParent);
    CHoverBitmapButton& GetResearchButton() { return m_researchButton; }

private:
    CHoverBitmapButton m_researchButton;
};
