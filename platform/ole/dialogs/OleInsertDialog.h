// The standard insert-object dialog: the classes of the class registry, to create a new object
// of one of them or an object from a file. Runs through the UI services like every dialog.
#pragma once
#include "platform/afxwin/Dialog.h"
#include "platform/ole/OleClassRegistry.h"

class COleClientItem;

#define IOF_SELECTCREATENEW 0x00000004L
#define IOF_SELECTCREATEFROMFILE 0x00000008L

// Controls of the dialog.
enum {
    IDC_IO_CREATE_NEW = 2100,
    IDC_IO_CREATE_FROM_FILE = 2101,
    IDC_IO_TYPE_LABEL = 2102,
    IDC_IO_TYPE_LIST = 2103,
    IDC_IO_FILE_LABEL = 2104,
    IDC_IO_FILE = 2105,
    IDC_IO_BROWSE = 2106,
    IDC_IO_RESULT = 2107,
};

class COleInsertDialog : public CDialog {
    DECLARE_DYNAMIC(COleInsertDialog)
public:
    enum Selection { createNewItem = 0, insertFromFile = 1, linkToFile = 2 };

    explicit COleInsertDialog(DWORD dwFlags = IOF_SELECTCREATENEW, CWnd* pParentWnd = nullptr);

    // Creates the chosen object in the item (which must be empty); FALSE when it cannot be made
    // (the item's last status says why).
    BOOL CreateItem(COleClientItem* pNewItem);
    UINT GetSelectionType() const { return m_nSelection; }
    REFCLSID GetClassID() const { return m_clsid; }
    CString GetPathName() const { return m_strFile; }

    // The classes listed, in the list's order; the registry's message when it could not be read.
    const std::vector<COleClassInfo>& GetClasses() const { return m_classes; }
    const CString& GetRegistryError() const { return m_strRegistryError; }

    BOOL BeginModal(CWnd* pOwner) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    DWORD m_dwFlags;

protected:
    afx_msg void OnCreateNew();
    afx_msg void OnCreateFromFile();
    afx_msg void OnBrowse();
    afx_msg void OnTypeChange();
    DECLARE_MESSAGE_MAP()

private:
    void ShowSelection(UINT nSelection);
    void ShowResultText();

    UINT m_nSelection = createNewItem;
    CLSID m_clsid = CLSID_NULL;
    CString m_strFile;
    std::vector<COleClassInfo> m_classes;
    CString m_strRegistryError;
};
