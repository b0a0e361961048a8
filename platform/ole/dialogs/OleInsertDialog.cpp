/*
 * Builds the insert-object dialog in memory, lets the user choose between a registered class and a
 * file, and afterwards creates the chosen object in a client item. BeginModal lays out the
 * controls, OnInitDialog fills the list and connects the radio buttons, and changes of the choice
 * go through ShowSelection or ShowResultText, which keep the controls and the description in step.
 * The class and the path are stored only in OnOK, so CreateItem belongs after the dialog was
 * closed with OK.
 */
#include "platform/ole/dialogs/OleInsertDialog.h"

#include <QAbstractButton>

#include "platform/afxwin/Button.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/ListBox.h"
#include "platform/afxwin/DialogItems.h"
#include "platform/afxwin/Resources.h"
#include "platform/ole/OleClientItem.h"

#include <utility>

IMPLEMENT_DYNAMIC(COleInsertDialog, CDialog)

BEGIN_MESSAGE_MAP(COleInsertDialog, CDialog)
ON_BN_CLICKED(IDC_IO_BROWSE, OnBrowse)
ON_LBN_SELCHANGE(IDC_IO_TYPE_LIST, OnTypeChange)
END_MESSAGE_MAP()

namespace {

// The layer's own template number for the dialog.
const UINT kInsertObjectTemplate = 30900;

CString Text(const char16_t* text) {
    return CString(text);
}

} // namespace

COleInsertDialog::COleInsertDialog(DWORD dwFlags, CWnd* pParentWnd) : CDialog(), m_dwFlags(dwFlags) {
    m_pParentWnd = pParentWnd;
    m_nIDTemplate = kInsertObjectTemplate;
    // Flags without the from-file bit start with a new object, even when neither bit is set.
    m_nSelection = (dwFlags & IOF_SELECTCREATEFROMFILE) ? insertFromFile : createNewItem;
}

BOOL COleInsertDialog::BeginModal(CWnd* pOwner) {
    CDialogTemplate t;
    t.id = kInsertObjectTemplate;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 291;
    t.cy = 150;
    t.caption = QString::fromUtf8("オブジェクトの挿入");
    // The list and the file controls overlap at 80, 18; ShowSelection shows one of the two sets at
    // a time.
    t.items = {
        DialogItem("Button", "新規作成(&N)", IDC_IO_CREATE_NEW, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7,
                   20, 64, 10),
        DialogItem("Button", "ファイルから(&F)", IDC_IO_CREATE_FROM_FILE, BS_AUTORADIOBUTTON, 7, 36, 64, 10),
        DialogItem("Static", "オブジェクトの種類(&T):", IDC_IO_TYPE_LABEL, 0, 80, 7, 140, 9),
        DialogItem("ListBox", "", IDC_IO_TYPE_LIST,
                   LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 80, 18, 140, 66),
        DialogItem("Static", "ファイル(&L):", IDC_IO_FILE_LABEL, 0, 80, 7, 140, 9),
        DialogItem("Edit", "", IDC_IO_FILE, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 80, 18, 140, 13),
        DialogItem("Button", "参照(&B)...", IDC_IO_BROWSE, BS_PUSHBUTTON | WS_TABSTOP, 80, 36, 50, 14),
        DialogItem("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 230, 7, 54, 14),
        DialogItem("Button", "キャンセル", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 230, 24, 54, 14),
        DialogItem("Button", "結果", -1, BS_GROUPBOX, 7, 92, 213, 51),
        DialogItem("Static", "", IDC_IO_RESULT, 0, 14, 104, 199, 34),
    };
    m_bModal = TRUE;
    if (pOwner) m_pParentWnd = pOwner;
    return CreateIndirect(t, m_pParentWnd);
}

BOOL COleInsertDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Emptied so that nothing from an earlier run of this dialog object remains.
    m_classes.clear();
    m_strRegistryError.Empty();
    COleClassRegistry::List(m_classes, TRUE, &m_strRegistryError);
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_IO_TYPE_LIST));
    // The entries are added in the order of m_classes and the list has no sorting style, because a
    // list index is used directly as an index into m_classes.
    for (const COleClassInfo& c : m_classes)
        list->AddString(c.strUserType.IsEmpty() ? c.strProgID : c.strUserType);
    int selected = 0;
    // A class chosen in an earlier run is selected again; without a match the first entry is.
    for (size_t i = 0; i < m_classes.size(); ++i)
        if (m_classes[i].clsid == m_clsid) selected = (int)i;
    if (!m_classes.empty()) list->SetCurSel(selected);
    SetDlgItemText(IDC_IO_FILE, m_strFile);
    // The layer's radio buttons tell their clicks to their widget only.
    const std::pair<int, void (COleInsertDialog::*)()> radios[] = {
        {IDC_IO_CREATE_NEW, &COleInsertDialog::OnCreateNew},
        {IDC_IO_CREATE_FROM_FILE, &COleInsertDialog::OnCreateFromFile}};
    for (const auto& r : radios)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(r.first)->GetWidget()))
            QObject::connect(button, &QAbstractButton::clicked, button, [this, r] { (this->*r.second)(); });
    // Comes after the list is filled and selected, since the description is made from the current
    // list entry.
    ShowSelection(m_nSelection);
    return TRUE;
}

// Sets the radio buttons, shows the controls of that choice and renews the description; a value
// other than createNewItem counts as creating from a file.
void COleInsertDialog::ShowSelection(UINT nSelection) {
    m_nSelection = nSelection;
    static_cast<CButton*>(GetDlgItem(IDC_IO_CREATE_NEW))->SetCheck(nSelection == createNewItem ? 1 : 0);
    static_cast<CButton*>(GetDlgItem(IDC_IO_CREATE_FROM_FILE))->SetCheck(nSelection == createNewItem ? 0 : 1);
    const int fromNew = nSelection == createNewItem ? SW_SHOW : SW_HIDE;
    const int fromFile = nSelection == createNewItem ? SW_HIDE : SW_SHOW;
    GetDlgItem(IDC_IO_TYPE_LABEL)->ShowWindow(fromNew);
    GetDlgItem(IDC_IO_TYPE_LIST)->ShowWindow(fromNew);
    GetDlgItem(IDC_IO_FILE_LABEL)->ShowWindow(fromFile);
    GetDlgItem(IDC_IO_FILE)->ShowWindow(fromFile);
    GetDlgItem(IDC_IO_BROWSE)->ShowWindow(fromFile);
    ShowResultText();
}

void COleInsertDialog::ShowResultText() {
    CString text;
    if (m_nSelection == createNewItem) {
        const int sel = static_cast<CListBox*>(GetDlgItem(IDC_IO_TYPE_LIST))->GetCurSel();
        // Without a valid selection the text tells why instead: the registry's message, or that no
        // class is registered.
        if (sel >= 0 && sel < (int)m_classes.size()) {
            const COleClassInfo& c = m_classes[(size_t)sel];
            text = Text(u"新しい ") + (c.strUserType.IsEmpty() ? c.strProgID : c.strUserType) +
                   Text(u" オブジェクトをドキュメントに挿入します。");
        } else {
            text = m_strRegistryError.IsEmpty() ? Text(u"挿入できるオブジェクトの種類が登録されていません。")
                                                : m_strRegistryError;
        }
    } else {
        text = Text(u"ファイルの内容をオブジェクトとしてドキュメントに挿入します。オブジェクトは、"
                    u"そのファイルを作成したアプリケーションで編集できます。");
    }
    SetDlgItemText(IDC_IO_RESULT, text);
}

void COleInsertDialog::OnCreateNew() {
    ShowSelection(createNewItem);
}

void COleInsertDialog::OnCreateFromFile() {
    ShowSelection(insertFromFile);
}

void COleInsertDialog::OnTypeChange() {
    ShowResultText();
}

void COleInsertDialog::OnBrowse() {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    Text(u"すべてのファイル (*.*)|*.*||"), this);
    // The path goes into the edit field only; OnOK reads it from there, so a typed path and a
    // browsed one are handled alike.
    if (dlg.DoModal() == IDOK) SetDlgItemText(IDC_IO_FILE, dlg.GetPathName());
}

// Stores the choice and closes the dialog; returning without calling the base class keeps it open.
void COleInsertDialog::OnOK() {
    if (m_nSelection == createNewItem) {
        const int sel = static_cast<CListBox*>(GetDlgItem(IDC_IO_TYPE_LIST))->GetCurSel();
        // Nothing chosen (an empty registry): the dialog stays.
        if (sel < 0 || sel >= (int)m_classes.size()) return;
        m_clsid = m_classes[(size_t)sel].clsid;
    } else {
        CString file;
        GetDlgItemText(IDC_IO_FILE, file);
        file.Trim();
        if (file.IsEmpty()) {
            // An empty or blank path puts the focus back on the field instead of closing.
            GotoDlgCtrl(GetDlgItem(IDC_IO_FILE));
            return;
        }
        m_strFile = file;
        // Resets a class left from an earlier run, so CreateItem passes the null class along with
        // a file.
        m_clsid = CLSID_NULL;
    }
    CDialog::OnOK();
}

BOOL COleInsertDialog::CreateItem(COleClientItem* pNewItem) {
    if (!pNewItem) return FALSE;
    if (m_nSelection == createNewItem) return pNewItem->CreateNewItem(m_clsid);
    // Linking is not offered: a file's content becomes the object.
    return pNewItem->CreateFromFile(m_strFile, m_clsid);
}
