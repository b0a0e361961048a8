// Edit controls. Positions and limits count cp932 bytes, as an ANSI edit does.
#pragma once
#include "platform/afxwin/Wnd.h"

#define EM_LIMITTEXT 0x00C5
#define EM_SETSEL 0x00B1

// A thin handle on the widget: it adds no data members, so text, limit and modified flag live and
// die with the widget.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // 0: no limit.
    void LimitText(int nChars = 0) { SetLimitText((UINT)nChars); }
    void SetLimitText(UINT nMax);
    UINT GetLimitText() const;
    // A start of -1 removes the selection in a single-line edit.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    // The low word is the start and the high word the end: 0x00050002 selects from 2 to 5.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE) {
        SetSel((int)LOWORD(dwSelection), (int)HIWORD(dwSelection), bNoScroll);
    }
    void GetSel(int& nStartChar, int& nEndChar) const;
    DWORD GetSel() const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void SetPasswordChar(char ch);
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    int GetLineCount() const;
    // Returns the number of bytes copied, which the caller needs to end the string.
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    int LineFromChar(int nIndex = -1) const;
};
