// What the sheet view's kunten command drives while it runs its loop: the kunten settings
// dialog of the program's shell, made through the factory the shell installs. Without one the
// command does nothing.
#pragma once
#include "platform/win/WinTypes.h"

class CEditKan;
class CKuntenTextCtrl;
class CWnd;

// The dialog's result codes, read and reset by the command's loop.
enum {
    KUNTEN_RESULT_NONE = 0,
    KUNTEN_RESULT_CLOSE = 1,   // "閉じる": commit the block and end
    KUNTEN_RESULT_CANCEL = 2,  // Esc or the close box: end without commit
    KUNTEN_RESULT_PREV = 1293, // "↑前の文字"
    KUNTEN_RESULT_NEXT = 1294, // "次の文字↓"
};

class CKuntenDialogSite {
public:
    virtual ~CKuntenDialogSite() = default;
    // Makes the dialog modeless over the parent and shows it; FALSE when it cannot be made.
    virtual BOOL CreateOver(CWnd* pParent) = 0;
    virtual CWnd* GetDialogWindow() = 0;
    // The control holds the block; it exists (without its window) before CreateOver.
    virtual CKuntenTextCtrl* GetTextCtrl() = 0;
    // Gives the control the block and takes back the one it held (null when none).
    virtual CEditKan* SetKanbun(CEditKan* pNew) = 0;
    // TRUE: the hyphen value from the block; FALSE: the combos select the block's marks.
    virtual void SyncOptionCombos(BOOL bStore) = 0;
    virtual int GetResultCode() const = 0;
    virtual void SetResultCode(int nCode) = 0;
    // The gaiji palette's flag, carried by the command from one run to the next.
    virtual BOOL IsPaletteShown() const = 0;
};

typedef CKuntenDialogSite* (*KUNTEN_DIALOG_FACTORY)(BOOL bPaletteShown);
void SetKuntenDialogFactory(KUNTEN_DIALOG_FACTORY factory);
// A new dialog (the caller deletes it after destroying its window), or null without a factory.
CKuntenDialogSite* CreateKuntenDialog(BOOL bPaletteShown);
