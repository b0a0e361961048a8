// The question search's message boxes, captioned with its product line name (string 102), and
// the error that ends a run when memory runs out.
#pragma once
#include "platform/afx/String.h"
#include "platform/afxwin/WinUser.h"

class CWnd;

#define IDS_SEARCH_CAPTION 102

int SearchMessageBox(CWnd* pOwner, const CString& strText, UINT nType);

// Memory the search needs could not be allocated. It leaves the run, whose handler shows the
// message; the library itself never ends the process.
class SearchMemoryException {
public:
    virtual ~SearchMemoryException() = default;
    // "動作に必要なメモリを確保できません。" with the search's caption and an exclamation icon.
    virtual void ShowMessage(CWnd* pOwner = nullptr) const;
    static CString GetMessageText();
};

// A failure of the search's windows that has no message of its own (a bar's pictures that cannot
// be loaded): the run ends with 0 and frees everything.
class SearchFatalStop {
public:
    virtual ~SearchFatalStop() = default;
};
