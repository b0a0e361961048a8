// The values the document's dialogs exchange with it. The document fills them, runs the dialog
// through one call each (CTolvaDoc::Run...), and takes them back after any result but cancel.
#pragma once
#include "platform/afx/String.h"

#include <cstdint>
#include <utility>
#include <vector>

// One row of the answer display: a big question, then its small ones.
struct AnswerDisplayRow {
    int32_t big;
    int32_t small;       // 0 on the big question's own row
    int32_t field;       // answer field: 0 shown, 2 hidden
    int32_t answer;      // 0 shown, 2 hidden
    int32_t explanation; // 0 shown, 2 hidden
};

// The page-setup sheet's members as the document gives and takes them: whole millimetres as
// seen on paper (a vertical sheet turned a quarter).
struct CPageSetupValues {
    int nFirstPage = 0; // the page shown first: 0 paper, 2 separate answer sheets
    int nPaperWidth = 0;
    int nPaperHeight = 0;
    int nMarginTop = 0;
    int nMarginBottom = 0;
    int nMarginLeft = 0;
    int nMarginRight = 0;
    int bVertical = 0;
    int nColumnIndex = 0; // column count minus 1
    int nLineSpacing = 0; // twice the sheet's
    int nCharSpacing = 0;
    int nLayoutMode = 0; // the separate-answer-sheet pattern
};

// The page-setup sheet's results beyond OK and cancel.
enum { IDC_PAGE_SETUP_PRINT = 1207, IDC_PAGE_SETUP_PREVIEW = 1208 };

// The save dialog of the document's save commands.
struct CSaveDialogRequest {
    CString m_strTitle;
    CString m_strFileName; // the initial name
    CString m_strDefExt;
    unsigned m_nFlags = 0;
    std::vector<std::pair<CString, CString>> m_Filters; // name, pattern
    // Filled on OK.
    CString m_strPath;
    int m_nFilterIndex = 1; // 1-based
};
