// One run of the kunten settings dialog over the sheet view: a copy of the block at the caret in
// the dialog's control, a loop of the command's own until the dialog ends, and each edited block
// put into the sheet as one undo group when the dialog moves to another character or closes.
// The sheet changes only there, so Esc loses only the block on screen.
#pragma once
#include "platform/win/WinTypes.h"

class CEditKan;
class CEditNode;
class CKuntenDialogSite;
class CTolvaView;

class CKuntenSession {
public:
    // Takes the dialog, which the run destroys at its end.
    CKuntenSession(CTolvaView* pView, CKuntenDialogSite* pDialog);
    ~CKuntenSession();
    CKuntenSession(const CKuntenSession&) = delete;
    CKuntenSession& operator=(const CKuntenSession&) = delete;

    // Runs the dialog on the block until it ends; FALSE when it could not start (nothing then
    // changed).
    BOOL Run(CEditKan* pBlock);

    CKuntenDialogSite* GetDialog() const { return m_pDialog; }
    // The block of the sheet the dialog shows.
    CEditKan* GetCurrentBlock() const { return m_pCurrent; }

    // The main character of a block, locked or not; null when it has none.
    static CEditNode* MainCharOf(CEditKan* pBlock);

private:
    // What the loop does after each round of messages; TRUE when the run is over.
    BOOL Step();
    // The edited block goes into the sheet in place of the current one; the control takes a
    // copy of the neighbour (for a move) or an empty block (at the end).
    void Commit(CEditKan* pNeighbour);
    // The nearest kanbun block before or after the current one in its container.
    CEditKan* Neighbour(BOOL bNext) const;
    void Finish(BOOL bPaletteBarHidden);

    CTolvaView* m_pView;
    CKuntenDialogSite* m_pDialog;
    CEditKan* m_pCurrent = nullptr;
    BOOL m_bEnded = FALSE;
    BOOL m_bInStep = FALSE;
};
