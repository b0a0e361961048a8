// File steps of the print document: the cabinet signature, a folder of its own for the
// files one load or save unpacks or writes, and a path split into folder, name and title.
#pragma once
#include "platform/afx/String.h"

// The cabinet signature "MSCF".
BOOL IsCabinetSignature(const char lead[4]);

// A new folder under the base that only this object uses; it goes when the object goes, once
// the files put into it have been deleted (a folder that still holds something stays).
class CPrivateFolder {
public:
    explicit CPrivateFolder(const CString& base);
    ~CPrivateFolder();
    CPrivateFolder(const CPrivateFolder&) = delete;
    CPrivateFolder& operator=(const CPrivateFolder&) = delete;

    BOOL IsMade() const { return !m_strPath.IsEmpty(); }
    // Ends in "/".
    const CString& GetPath() const { return m_strPath; }

private:
    CString m_strPath;
};

// "dir/name.ext": folder "dir/" ("./" for a bare name), name "name.ext", title "name" (cut
// before the last "." when one follows the first character).
struct CSplitPath {
    explicit CSplitPath(const char* path);
    CString m_strFolder;
    CString m_strName;
    CString m_strTitle;
};

// The path cut before its last "." when one follows the first character of its file name,
// then the extension; "無題" and the extension when the path is empty.
CString ReplaceExtension(const CString& path, const char* extension);
