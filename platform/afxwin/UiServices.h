// Everything that asks the user, or reaches outside the program's windows, goes through one
// interface: message boxes, file dialogs, modal dialogs and property sheets, the clipboard and
// the temporary folder. The program installs the Qt implementation; tests install the scripted
// one (ScriptedUiServices.h); a batch run installs the console one, which never waits.
#pragma once
#include "platform/afx/String.h"
#include "platform/afxwin/WinUser.h"

#include <vector>

class CWnd;
class CFileDialog;

// A window that can run modally: dialogs and property sheets.
class CModalWindow {
public:
    virtual ~CModalWindow() = default;
    // Creates the window hidden and runs its initialisation; FALSE when it could not be made.
    virtual BOOL BeginModal(CWnd* pOwner) = 0;
    // Shows the window and runs its loop until it ends; the result.
    virtual INT_PTR RunModal() = 0;
    // Destroys the window after the run.
    virtual void FinishModal() = 0;
    virtual CWnd* GetModalWnd() = 0;
    // Ends the run with a result, as EndDialog does.
    virtual void EndModal(INT_PTR nResult) = 0;
    virtual BOOL IsModalEnded() const = 0;
    virtual INT_PTR GetModalResult() const = 0;
    // What scripts recognise the window by: its template id and its class name.
    virtual UINT GetModalTemplateId() const = 0;
    virtual const char* GetModalClassName() const = 0;
};

// One clipboard format with its bytes.
struct CClipboardItem {
    UINT nFormat;
    std::vector<BYTE> data;
};

class CUiServices {
public:
    virtual ~CUiServices() = default;

    // MB_ buttons, icon and default button as on Windows; the result is an ID value.
    virtual int MessageBox(CWnd* pOwner, const CString& text, const CString& caption, UINT nType) = 0;
    virtual INT_PTR RunModal(CModalWindow& window, CWnd* pOwner) = 0;
    // Fills the dialog's chosen path(s); IDOK or IDCANCEL.
    virtual INT_PTR RunFileDialog(CFileDialog& dialog) = 0;
    // Shows a popup menu at a screen point for its owner; the chosen command id, 0 for none.
    virtual UINT TrackPopupMenu(HMENU hMenu, UINT nFlags, POINT pt, CWnd* pOwner) = 0;

    // The clipboard: the content is replaced as a whole.
    virtual BOOL SetClipboard(const std::vector<CClipboardItem>& items) = 0;
    virtual BOOL GetClipboard(UINT nFormat, std::vector<BYTE>& data) = 0;
    virtual BOOL HasClipboardFormat(UINT nFormat) = 0;
    virtual std::vector<UINT> GetClipboardFormats() = 0;

    // The folder for temporary files, ending with "/".
    virtual CString GetTempFolder() = 0;

    // Opens a file or URL with the desktop's opener, without waiting; FALSE when it could not.
    virtual BOOL ShellOpen(const CString& target);
};

// The installed services (the Qt ones unless something else was installed). The caller keeps
// ownership of what it installs; null restores the default.
CUiServices* AfxGetUiServices();
void AfxSetUiServices(CUiServices* pServices);

// The Qt implementation: real dialogs and the system clipboard.
CUiServices* AfxGetQtUiServices();

// Never waits for a person: message boxes go to standard error with their caption and answer
// their default button, modal windows and file dialogs answer cancel, the clipboard lives in
// the process, the temporary folder is the system's.
class CConsoleUiServices : public CUiServices {
public:
    int MessageBox(CWnd* pOwner, const CString& text, const CString& caption, UINT nType) override;
    INT_PTR RunModal(CModalWindow& window, CWnd* pOwner) override;
    INT_PTR RunFileDialog(CFileDialog& dialog) override;
    UINT TrackPopupMenu(HMENU hMenu, UINT nFlags, POINT pt, CWnd* pOwner) override;
    BOOL SetClipboard(const std::vector<CClipboardItem>& items) override;
    BOOL GetClipboard(UINT nFormat, std::vector<BYTE>& data) override;
    BOOL HasClipboardFormat(UINT nFormat) override;
    std::vector<UINT> GetClipboardFormats() override;
    CString GetTempFolder() override;

    int m_nMessages = 0; // message boxes answered

protected:
    std::vector<CClipboardItem> m_clipboard;
};

// The answer a message box of this type gives when nobody is there: its default button.
int AfxDefaultMessageBoxResult(UINT nType);

// Shows a message box with the application's title as its caption.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// The clipboard functions of Windows over the services. Data handles are global memory blocks;
// SetClipboardData takes ownership of the block.
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#include "platform/win/GlobalMemory.h"
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
UINT EnumClipboardFormats(UINT format);
UINT RegisterClipboardFormatA(LPCSTR lpszFormat);
int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount);
#define RegisterClipboardFormat RegisterClipboardFormatA
#define GetClipboardFormatName GetClipboardFormatNameA
// The registered name of a format (empty for the standard ones).
CString AfxClipboardFormatName(UINT format);

// The temporary folder, as GetTempPath gives it (with the trailing "/").
DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
#define GetTempPath GetTempPathA
