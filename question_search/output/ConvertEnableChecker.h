// Whether Word and Ichitaro output can run: the word processor's class key in the registry and a
// sheet editor whose version can do the batch conversion. And the version text of the library
// that the re-search information records.
#pragma once
#include "platform/afx/String.h"

class QmpConvertAssistForProduct;

// The output kinds asked about.
enum { kOutputWord = 0, kOutputIchitaro = 1 };

class ConvertEnableChecker {
public:
    virtual ~ConvertEnableChecker() = default;
    virtual BOOL IsOutputAvailable(int nKind);
    virtual BOOL IsWordInstalled();
    virtual BOOL IsIchitaroInstalled();
    virtual BOOL IsEditorConvertible() = 0;
    // 0 when the version cannot be read.
    virtual int GetEditorMajorVersion(const char* lpszPath);
    virtual int GetEditorMinorVersion(const char* lpszPath);
    // Reads the editor's "FileVersion" once per path; FALSE when the file or its version block
    // cannot be read.
    virtual BOOL ReadEditorVersion(const char* lpszPath);

    // How often the version block was read (the tests' view of the cache).
    int GetVersionReads() const { return m_nReads; }

protected:
    CString m_strEditorPath;
    int m_nMajor = 0;
    int m_nMinor = 0;
    int m_nReads = 0;
};

class ConvertEnableCheckerConcrete : public ConvertEnableChecker {
public:
    // Owns the assist.
    explicit ConvertEnableCheckerConcrete(QmpConvertAssistForProduct* pAssist) : m_pAssist(pAssist) {}
    ~ConvertEnableCheckerConcrete() override;
    ConvertEnableCheckerConcrete(const ConvertEnableCheckerConcrete&) = delete;
    ConvertEnableCheckerConcrete& operator=(const ConvertEnableCheckerConcrete&) = delete;
    // Versions 0.92 to 0.x and 2 or later.
    BOOL IsEditorConvertible() override;

private:
    QmpConvertAssistForProduct* m_pAssist;
};

class ExternalEditorChecker {
public:
    virtual ~ExternalEditorChecker() = default;
    virtual BOOL IsInstalled() = 0;
    // The key HKEY_CLASSES_ROOT\<progId> opens.
    virtual BOOL IsRegistered(const char* lpszProgId);
};

class CheckWordReg : public ExternalEditorChecker {
public:
    BOOL IsInstalled() override { return IsRegistered("Word.Application"); }
};

class CheckTaroReg : public ExternalEditorChecker {
public:
    BOOL IsInstalled() override { return IsRegistered("JXW.Application"); }
};

class VersionManager {
public:
    VersionManager() { Load(); }
    virtual ~VersionManager();
    VersionManager(const VersionManager&) = delete;
    VersionManager& operator=(const VersionManager&) = delete;
    // The path manager's version "2, 10, 0, 0" as "2.100000".
    virtual CString GetVersionText();
    // Reads the library's own version block and its first translation.
    virtual void Load();
    virtual CString GetStringValue(const char* lpszName);

private:
    unsigned char* m_pBlock = nullptr;
    CString m_strTranslation;
};
