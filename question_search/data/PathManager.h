// The path manager: every file and folder a search run needs — the library's install folder and
// version, the sheet editor's folder, the question databases with their images, the data CD, the
// run's temporary folder and the temporary files to delete at the end — read from the registry,
// from the data CD's marker file and from the system, and kept as text for the run.
//
// Paths are joined with "/". The registry's folders are used as they stand, less a final "/";
// the data CD's prefix is read with "\" as its separator. What cannot be resolved is thrown as a
// PathManagerException with its code.
#pragma once
#include "platform/afx/List.h"
#include "platform/afx/String.h"
#include "platform/registry/Registry.h"

class PathManagerException {
public:
    explicit PathManagerException(int nCode = 0) : m_nCode(nCode) {}
    virtual ~PathManagerException() = default;
    virtual int GetCode() const { return m_nCode; }
    virtual void SetCode(int nCode) { m_nCode = nCode; }
    // A message box with the fixed text of the code, a stop icon and OK.
    virtual void ShowMessage() const;
    // The fixed text of the code.
    static CString MessageOf(int nCode);

private:
    int m_nCode;
};

class CPathManagerBase {
public:
    CPathManagerBase();
    CPathManagerBase(const CPathManagerBase&) = delete;
    CPathManagerBase& operator=(const CPathManagerBase&) = delete;

    // Resolves the paths in their order; TRUE, or throws at the first failure.
    virtual BOOL InitPaths();
    virtual void SetCdRoot(const CString& strRoot);
    virtual CString GetModuleFolder() const { return m_strModuleFolder; }
    virtual CString GetInstPath() const { return m_strInstPath; }
    virtual CString GetFileVersion() const { return m_strFileVersion; }
    virtual CString GetLegalNotice() const { return m_strLegalNotice; }
    virtual CString GetEditorFolder() const { return m_strEditorFolder; }
    virtual CString GetCdRoot() const { return m_strCdRoot; }
    virtual CString GetTempFolder() const { return m_strTempFolder; }
    virtual CString GetMdbPath() const { return m_strMdbPath; }
    virtual CString GetKeyDbPath() const { return m_strKeyDb; }
    virtual CString GetCdKeyDbPath() const { return m_strCdKeyDb; }
    virtual CString GetBookKeyDbPath() const { return m_strBookKeyDb; }
    virtual CString GetDataDbPath() const { return m_strDataDb; }
    virtual CString GetCdDataDbPath() const { return m_strCdDataDb; }
    virtual CString GetBookDataDbPath() const { return m_strBookDataDb; }
    virtual CString GetDataFolder() const { return m_strDataFolder; }
    virtual CString GetProgramFolder() const { return m_strProgramFolder; }
    virtual CString GetImageFolder() const { return m_strImageFolder; }
    virtual CString GetCdImageFolder() const { return m_strCdImageFolder; }
    virtual CString GetBookImageFolder() const { return m_strBookImageFolder; }
    virtual int GetCdPathNumber() const { return m_nCdPathNumber; }
    // Creates an empty file of a unique name in the temporary folder; throws code 4.
    virtual CString CreateTempFileName(CString& strPath, BOOL bRegister);
    virtual BOOL DataFileExists();
    // Finds the data CD of a path number (-1: any), asking for it until it is there or the user
    // gives up; TRUE when found.
    virtual BOOL LocateDataCd(int nPathNumber, const CString& strTitle);
    virtual void RegisterTempFile(const CString& strPath);
    virtual void DeleteTempFiles();
    // The run wrote its print file into its folder; one it did not hand over (the run was
    // cancelled) goes at the end with the folder and everything in it. A handed-over file is the
    // sheet editor's, which deletes it and then the folder.
    virtual void SetPrintFileWritten(BOOL bWritten) { m_bPrintFileWritten = bWritten; }
    virtual void SetPrintFileHandedOver(BOOL bHandedOver) { m_bPrintFileHandedOver = bHandedOver; }
    virtual BOOL IsPrintFileHandedOver() const { return m_bPrintFileHandedOver; }
    virtual BOOL ProductKeyExists(HKEY hHive, const CString& strName);
    virtual BOOL ReadInstalledBooks(const CString& strBook);
    virtual void SetCdRoot(LPCSTR lpszRoot);
    virtual CString ReadProductValue(const CString& strSection, const CString& strEntry,
                                     const CString& strDefault);
    virtual CString ReadRegString(HKEY hHive, const CString& strKey, const CString& strValue);
    virtual CString ReadRegistryValue(const CString& strKey, const CString& strValue);
    virtual void ReadModuleFolder();
    virtual void ReadInstPath();
    virtual void ReadVersionInfo();
    virtual void ReadEditPath();
    virtual BOOL FindCdDrive();
    virtual void InitTempFolder();
    virtual void ReadMdbPath();
    virtual CString GetKeyDbName() const = 0;
    virtual CString GetDataDbName() const = 0;
    virtual CString GetDataSubfolder() const { return CString(); }
    virtual CString GetMarkerStem() const = 0;
    virtual CString GetProgramSubfolder() const { return CString(); }
    virtual CString GetProductKey() const = 0;
    virtual CString GetLibraryName() const { return GetProductKey(); }
    virtual CString GetProductSection() const { return GetProductKey(); }
    virtual CString GetEditorSettingsKey() const = 0;
    virtual CString GetImageSubfolder() const { return "IMAGE/"; }
    virtual CString GetCdImageSubfolder() const { return "IMAGE/"; }
    virtual CString GetBookImageSubfolder() const { return "IMAGE/"; }
    virtual void ShowError(const CString& strText);
    virtual void ShowText(const CString& strText);
    virtual void ShowRegistryError(const CString& strSection, const CString& strEntry);
    // Deletes the registered files first, then the run's folder when nothing else is left in it.
    virtual ~CPathManagerBase();

    // The library's file in the install folder: "lib" + the library name in small letters + ".so".
    CString GetLibraryFile() const;

protected:
    // The marker path of a path number on the CD root: for -1 the last match in name order of
    // the stem and "*", or the pattern itself when nothing matches.
    CString MarkerPath(int nPathNumber) const;

    CString m_strEditorFolder;
    CString m_strModuleFolder;
    CString m_strInstPath;
    CString m_strFileVersion;
    CString m_strLegalNotice;
    CString m_strCdRoot;
    CString m_strTempFolder;
    CString m_strMdbPath;
    CString m_strKeyDb;
    CString m_strCdKeyDb;
    CString m_strBookKeyDb;
    CString m_strDataDb;
    CString m_strCdDataDb;
    CString m_strBookDataDb;
    CString m_strDataFolder;
    CString m_strImageFolder;
    CString m_strCdImageFolder;
    CString m_strBookImageFolder;
    CString m_strProgramFolder;
    int m_nCdPathNumber = 0;
    CStringList m_TempFiles;
    BOOL m_bPrintFileWritten = FALSE;
    BOOL m_bPrintFileHandedOver = FALSE;
    // The private folder InitTempFolder made (without its final "/"), removed at the end when empty.
    CString m_strRunFolder;
};

class CPathManager : public CPathManagerBase {
public:
    static CPathManager* GetInstance();
    static void ReleaseInstance();

    CString GetKeyDbName() const override { return "UlmarcKEY.mdb"; }
    CString GetDataDbName() const override { return "UlmarcDAT.mdb"; }
    CString GetMarkerStem() const override { return "VOLMARK8."; }
    CString GetProductKey() const override { return "Ulmarc"; }
    CString GetEditorSettingsKey() const override { return "Sabrel\\Settings"; }
    virtual CString GetProductName() const { return "Ulmarc"; }

private:
    static CPathManager* s_pInstance;
};
