// Dialogs built from the templates of the program's resources, modal (through the UI services)
// or modeless. Sizes in a template are dialog units of the template's font: a horizontal unit is
// a quarter of the font's average character width, a vertical one an eighth of its height.
#pragma once
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/Wnd.h"

struct CDialogTemplate;

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// What the windows that run modally share: their run in a loop of their own and its result.
class CModalWnd : public CWnd, public CModalWindow {
    DECLARE_DYNAMIC(CModalWnd)
public:
    INT_PTR RunModal() override;
    void FinishModal() override;
    CWnd* GetModalWnd() override { return this; }
    BOOL IsModalEnded() const override { return m_bEnded; }
    INT_PTR GetModalResult() const override { return m_nModalResult; }
    const char* GetModalClassName() const override { return GetRuntimeClass()->m_lpszClassName; }

protected:
    // Ends the run with the result (the loop too, when there is one) and hides the window.
    void EndModalRun(INT_PTR nResult, BOOL bLoop);
    BOOL m_bEnded = FALSE;
    INT_PTR m_nModalResult = -1;
};

class CDialog : public CModalWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; the EndDialog code, or -1 when it could not be made.
    virtual INT_PTR DoModal();
    // Makes the dialog modeless (shown when its template says WS_VISIBLE).
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Makes the dialog from a template held by the caller; a WS_CHILD template makes a child of
    // the parent (property pages, dialog bars).
    BOOL CreateIndirect(const CDialogTemplate& tmpl, CWnd* pParentWnd);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    // Dialog units to pixels with this dialog's font.
    void MapDialogRect(LPRECT lpRect) const;
    // The base units (average width, height) of the dialog's font in pixels.
    CSize GetBaseUnits() const { return m_baseUnits; }
    DWORD GetDefID() const;
    void SetDefID(UINT nID);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    UINT GetTemplateId() const { return m_nIDTemplate; }

    // CModalWindow
    BOOL BeginModal(CWnd* pOwner) override;
    void EndModal(INT_PTR nResult) override { EndDialog((int)nResult); }
    UINT GetModalTemplateId() const override { return m_nIDTemplate; }

    UINT m_nIDHelp = 0;

protected:
    afx_msg void OnClose();
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg LRESULT OnGetDefID(WPARAM, LPARAM);
    afx_msg LRESULT OnSetDefID(WPARAM, LPARAM);
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent) override;

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bModal = FALSE;
    CSize m_baseUnits{6, 12};
    HFONT m_hDialogFont = nullptr;
    UINT m_nDefID = 0;
    DECLARE_MESSAGE_MAP()
};

// Enter and Esc in a dialog-like window: Esc sends IDCANCEL, Enter clicks the focused push button
// or sends the default id. TRUE when the key was taken.
BOOL AfxDialogKey(CWnd* pDlg, MSG* pMsg, UINT nDefID);

// The font of a template (the caller deletes it) and its base units.
HFONT AfxCreateDialogFont(const CDialogTemplate& t, CSize* pBaseUnits);
// Makes the controls of a template in a window; the id of its default push button, 0 when none.
UINT AfxCreateDialogItems(CWnd* pHost, const CDialogTemplate& t, HFONT hFont, CSize baseUnits);

// The pixel size of a rectangle of dialog units in a font (face cp932, size in points).
CSize AfxDialogBaseUnits(LPCSTR lpszFace, int nPointSize, int nWeight = 400, BOOL bItalic = FALSE);
