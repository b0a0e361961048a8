/*
 * Runs the print and printer set-up dialogs and supplies the page range and printer context that a
 * job or preview uses. The dialog starts from a shared record of defaults, builds its template in
 * code, fills the controls, and on OK checks the input before it writes to its own fields and back
 * to that record. The context is made separately, after the dialog or without it, from the device
 * and file the dialog object then holds. The job information owns its dialog object and reads the
 * range through it, so the dialog must live as long as the job information.
 */
#include "platform/afxwin/print/PrintInfo.h"

#include "platform/afxwin/Button.h"
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afx/Exception.h"
#include "platform/afxwin/DialogItems.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/WinApp.h"

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

BEGIN_MESSAGE_MAP(CPrintDialog, CDialog)
ON_BN_CLICKED(IDC_PD_BROWSE, OnBrowse)
ON_CBN_SELCHANGE(IDC_PD_PRINTER, ShowFileChoice)
END_MESSAGE_MAP()

CPrinterDefaults& AfxGetPrinterDefaults() {
    // One record for the whole program, made on first use; every caller gets a reference to it, so
    // a change is seen by the next dialog constructed.
    static CPrinterDefaults defaults;
    return defaults;
}

namespace {

const UINT kPrintTemplate = 30901;

} // namespace

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CDialog(), m_bSetupOnly(bPrintSetupOnly) {
    m_pParentWnd = pParentWnd;
    m_nIDTemplate = kPrintTemplate;
    m_pd.Flags = dwFlags;
    const CPrinterDefaults& d = AfxGetPrinterDefaults();
    m_strDevice = d.strDevice;
    m_strOutput = d.strOutput;
}

CPrintDialog::~CPrintDialog() {
    // Only a context nobody took is still here: a print job sets m_pd.hDC to null when it attaches
    // the context to its own CDC.
    if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
}

HDC CPrintDialog::CreatePrinterDC() {
    // A second call replaces the context of the first, which would otherwise leak.
    if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
    const CPrinterDefaults& d = AfxGetPrinterDefaults();
    const bool pdf = m_strDevice == PDF_PRINTER_NAME;
    // The file name goes along only for the PDF printer and only when there is one; other devices
    // get null even if a file name is still stored.
    m_pd.hDC = ::CreateDCA(nullptr, m_strDevice,
                           pdf && !m_strOutput.IsEmpty() ? m_strOutput.GetString() : nullptr, &d.devMode);
    return m_pd.hDC;
}

BOOL CPrintDialog::BeginModal(CWnd* pOwner) {
    CDialogTemplate t;
    t.id = kPrintTemplate;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 260;
    t.cy = 124;
    t.caption = QString::fromUtf8(m_bSetupOnly ? "プリンタの設定" : "印刷");
    t.items = {
        DialogItem("Button", "プリンタ", -1, BS_GROUPBOX, 7, 4, 246, 52),
        DialogItem("Static", "プリンタ名(&N):", -1, 0, 14, 18, 56, 9),
        DialogItem("ComboBox", "", IDC_PD_PRINTER, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 72, 16, 174,
                   80),
        DialogItem("Static", "出力ファイル(&L):", -1, 0, 14, 37, 56, 9),
        DialogItem("Edit", "", IDC_PD_FILE, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 72, 35, 124, 13),
        DialogItem("Button", "参照(&B)...", IDC_PD_BROWSE, BS_PUSHBUTTON | WS_TABSTOP, 200, 34, 46, 14),
        DialogItem("Button", "印刷範囲", -1, BS_GROUPBOX, 7, 60, 246, 40),
        DialogItem("Button", "すべて(&A)", IDC_PD_ALL, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 72, 60,
                   10),
        DialogItem("Button", "ページ指定(&G)", IDC_PD_PAGES, BS_AUTORADIOBUTTON, 14, 86, 60, 10),
        DialogItem("Static", "開始(&F):", -1, 0, 80, 86, 32, 9),
        DialogItem("Edit", "", IDC_PD_FROM, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 114, 84, 30, 13),
        DialogItem("Static", "終了(&T):", -1, 0, 152, 86, 32, 9),
        DialogItem("Edit", "", IDC_PD_TO, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 186, 84, 30, 13),
        DialogItem("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 144, 105, 50, 14),
        DialogItem("Button", "キャンセル", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 200, 105, 50, 14),
    };
    if (m_bSetupOnly) {
        // The printer alone: the page range and its group go, the buttons move up under it.
        t.cy = 80;
        // The order of the items above matters: indices 6 to 12 are the range group and its
        // controls, so 8 of the 15 items remain. OK and Cancel are then the last two, 6 and 7,
        // which the loop moves to y 61. An item added above needs these numbers adjusted.
        t.items.erase(t.items.begin() + 6, t.items.begin() + 13);
        for (size_t i = t.items.size() - 2; i < t.items.size(); ++i) t.items[i].y = 61;
    }
    m_bModal = TRUE;
    if (pOwner) m_pParentWnd = pOwner;
    return CreateIndirect(t, m_pParentWnd);
}

BOOL CPrintDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* printers = static_cast<CComboBox*>(GetDlgItem(IDC_PD_PRINTER));
    m_printers = EnumPrinterNames();
    // A stored device that is no longer in the list falls back to the first entry.
    int selected = 0;
    for (size_t i = 0; i < m_printers.size(); ++i) {
        // The list box has no sorting style, so its index is also the index into m_printers;
        // ShowFileChoice and OnOK rely on that.
        printers->AddString(m_printers[i]);
        if (m_printers[i] == m_strDevice) selected = (int)i;
    }
    printers->SetCurSel(selected);
    SetDlgItemText(IDC_PD_FILE, m_strOutput);
    ShowFileChoice();
    // The set-up template has no range controls, so the code below must not look for them.
    if (m_bSetupOnly) return TRUE;
    static_cast<CButton*>(GetDlgItem(IDC_PD_ALL))->SetCheck(PrintAll() ? 1 : 0);
    static_cast<CButton*>(GetDlgItem(IDC_PD_PAGES))->SetCheck(PrintAll() ? 0 : 1);
    CString n;
    n.Format("%d", (int)m_pd.nFromPage);
    SetDlgItemText(IDC_PD_FROM, n);
    n.Format("%d", (int)m_pd.nToPage);
    SetDlgItemText(IDC_PD_TO, n);
    return TRUE;
}

void CPrintDialog::ShowFileChoice() {
    const int sel = static_cast<CComboBox*>(GetDlgItem(IDC_PD_PRINTER))->GetCurSel();
    // No valid selection counts as the PDF printer, the same fallback OnOK uses, so the file can
    // still be entered.
    const BOOL pdf = sel < 0 || sel >= (int)m_printers.size() || m_printers[(size_t)sel] == PDF_PRINTER_NAME;
    GetDlgItem(IDC_PD_FILE)->EnableWindow(pdf);
    GetDlgItem(IDC_PD_BROWSE)->EnableWindow(pdf);
}

void CPrintDialog::OnBrowse() {
    CFileDialog dlg(FALSE, "pdf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    CString(u"PDF ファイル (*.pdf)|*.pdf||"), this);
    if (dlg.DoModal() == IDOK) SetDlgItemText(IDC_PD_FILE, dlg.GetPathName());
}

void CPrintDialog::OnOK() {
    const int sel = static_cast<CComboBox*>(GetDlgItem(IDC_PD_PRINTER))->GetCurSel();
    const CString device =
        sel >= 0 && sel < (int)m_printers.size() ? m_printers[(size_t)sel] : CString(PDF_PRINTER_NAME);
    CString output;
    GetDlgItemText(IDC_PD_FILE, output);
    output.Trim();
    // The PDF printer writes a file: without one there is nothing to print to.
    if (device == PDF_PRINTER_NAME && output.IsEmpty()) {
        GotoDlgCtrl(GetDlgItem(IDC_PD_FILE));
        return;
    }
    const BOOL pages =
        !m_bSetupOnly && static_cast<CButton*>(GetDlgItem(IDC_PD_PAGES))->GetCheck() == BST_CHECKED;
    // Without a page range these full limits are stored; the set-up dialog has no range to read.
    int from = m_pd.nMinPage, to = m_pd.nMaxPage;
    if (pages) {
        CDataExchange dx(this, TRUE);
        try {
            DDX_Text(&dx, IDC_PD_FROM, from);
            DDV_MinMaxInt(&dx, from, m_pd.nMinPage, m_pd.nMaxPage);
            DDX_Text(&dx, IDC_PD_TO, to);
            // The lower limit is the first page just read, so with pages 1 to 10 a range of 4 to 3
            // is refused and 4 to 4 is one page.
            DDV_MinMaxInt(&dx, to, from, m_pd.nMaxPage);
        } catch (CException* e) {
            e->Delete();
            return; // the message was shown; the dialog stays
        }
    }
    // Nothing is stored before this point, so a refused input leaves both the dialog's fields and
    // the defaults as they were.
    m_pd.Flags = (m_pd.Flags & ~(DWORD)PD_PAGENUMS) | (pages ? PD_PAGENUMS : 0);
    m_pd.nFromPage = (WORD)from;
    m_pd.nToPage = (WORD)to;
    m_strDevice = device;
    m_strOutput = output;
    // The print dialog updates the defaults too, not just the set-up: the next dialog starts with
    // this choice.
    CPrinterDefaults& d = AfxGetPrinterDefaults();
    d.strDevice = device;
    d.strOutput = output;
    CDialog::OnOK();
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog dlg(TRUE);
    // The result is not needed, because OnOK has already stored the choice in the defaults and
    // Cancel stores nothing.
    dlg.DoModal();
}

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES)) {}

CPrintInfo::~CPrintInfo() {
    delete m_pPD;
}

UINT CPrintInfo::GetFromPage() const {
    // With limits 1 to 10, printing all gives 1 to 10 whatever the range fields hold; a chosen
    // range of 3 to 5 gives 3 to 5.
    return m_pPD->PrintAll() ? GetMinPage() : (UINT)m_pPD->m_pd.nFromPage;
}

UINT CPrintInfo::GetToPage() const {
    return m_pPD->PrintAll() ? GetMaxPage() : (UINT)m_pPD->m_pd.nToPage;
}
