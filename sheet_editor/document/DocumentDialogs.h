// The save dialog of the document's save commands: what the document sets up and what it takes
// back, run through one call (CTolvaDoc::RunSaveDialog).
#pragma once
#include "platform/afx/String.h"

#include <utility>
#include <vector>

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
