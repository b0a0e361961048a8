// Where the sheet editor and the HTML converter lie, for the output conversion and the output
// checks: what is product-specific in them comes from this object.
#pragma once
#include "platform/afx/String.h"

class QmpConvertAssistForProduct {
public:
    virtual ~QmpConvertAssistForProduct() = default;
    // The editor folder and the editor's file name, joined.
    virtual void GetEditorExePath(CString& strPath);
    // The converter folder and the converter library's file name, joined.
    virtual void GetConverterDllPath(CString& strPath);
    virtual void GetEditorFolder(CString& strFolder) = 0;
    virtual void GetEditorFileName(CString& strName) = 0;
    virtual void GetConverterFolder(CString& strFolder) = 0;
};

// The question search's: the path manager's editor and install folders.
class QmpConvertAssistUlmarc : public QmpConvertAssistForProduct {
public:
    void GetEditorFolder(CString& strFolder) override;
    void GetEditorFileName(CString& strName) override;
    void GetConverterFolder(CString& strFolder) override;
};

// The sheet editor's program and the converter library under their Linux names.
#define QM_EDITOR_FILE_NAME "sabrel"
#define QM_CONVERTER_FILE_NAME "libqmpcnv.so"
