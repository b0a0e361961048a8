// The class library's printing: the print dialog, the state of one print job or preview, and
// the application's default printer. CView's printing overrides and its page loop, and the print
// preview, are built on them (ViewPrint.cpp, PreviewView.h). A program that prints links
// platform_afxwin_print.
#pragma once
#include "platform/afxwin/Dialog.h"
#include "platform/gdi/print/Printer.h"
#include "platform/win/Rect.h"

#define PD_ALLPAGES 0x00000000
#define PD_PAGENUMS 0x00000002
#define PD_PRINTTOFILE 0x00000020
#define PD_RETURNDC 0x00000100
#define PD_USEDEVMODECOPIES 0x00040000

// Controls of the print dialog.
enum {
    IDC_PD_PRINTER = 2200,
    IDC_PD_FILE = 2201,
    IDC_PD_ALL = 2202,
    IDC_PD_PAGES = 2203,
    IDC_PD_FROM = 2204,
    IDC_PD_TO = 2205,
    IDC_PD_BROWSE = 2206,
};

// The application's default printer (the class library's printer settings of the application):
// its device, the PDF file a job goes to when the device is the PDF printer, and the settings.
struct CPrinterDefaults {
    CString strDevice = PDF_PRINTER_NAME;
    CString strOutput;
    DEVMODEA devMode{};
};
CPrinterDefaults& AfxGetPrinterDefaults();

struct PRINTDLGA {
    DWORD Flags = PD_ALLPAGES;
    WORD nFromPage = 1, nToPage = 1, nMinPage = 1, nMaxPage = 0xFFFF, nCopies = 1;
    HDC hDC = nullptr; // made by the dialog (PD_RETURNDC) or from the defaults; the job owns it
};

// The print dialog: printer, the PDF file, and the pages. Runs through the UI services.
class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly = FALSE, DWORD dwFlags = PD_ALLPAGES,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    // A device context for the chosen printer (or, without a run, the defaults); null when it
    // cannot be made. The dialog keeps it until the job takes m_pd.hDC.
    HDC CreatePrinterDC();
    BOOL PrintAll() const { return !(m_pd.Flags & PD_PAGENUMS); }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    CString GetDeviceName() const { return m_strDevice; }
    CString GetOutputFile() const { return m_strOutput; }

    BOOL BeginModal(CWnd* pOwner) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    PRINTDLGA m_pd;

protected:
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    void ShowFileChoice();
    BOOL m_bSetupOnly; // the printer set-up: no page range
    CString m_strDevice;
    CString m_strOutput;
    std::vector<CString> m_printers;
};

class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo(); // deletes the dialog, and the device context the job did not take

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = (WORD)nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = (WORD)nMaxPage; }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    // The pages the job prints: all of them, or the range the dialog gave.
    UINT GetFromPage() const;
    UINT GetToPage() const;

    CPrintDialog* m_pPD;
    BOOL m_bDocObject = FALSE;
    BOOL m_bDirect = FALSE;  // no print dialog
    BOOL m_bPreview = FALSE; // for the print preview
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 0; // 0: the application's default
    CString m_strPageDesc;
    void* m_lpUserData = nullptr;
    CRect m_rectDraw;
};

// What the frame looked like before the preview (the preview restores it when it closes).
class CPrintPreviewState {
public:
    virtual ~CPrintPreviewState() = default;
    HWND hWndFocus = nullptr;
    BOOL bWasVisible = TRUE;
};

// The class library's preview toolbar template and command ids.
#define AFX_IDD_PREVIEW_TOOLBAR 30723
#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304
