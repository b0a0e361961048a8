// The namers of the output files: they ask where a conversion goes, make sure the file can be
// written there, and number the names of several files. A subclass gives only its extension and
// type name.
#pragma once
#include "platform/afx/Array.h"
#include "platform/afx/String.h"

class CWnd;

class ConvDestPathCreator {
public:
    ConvDestPathCreator() = default;
    virtual ~ConvDestPathCreator() = default;
    ConvDestPathCreator(const ConvDestPathCreator&) = delete;
    ConvDestPathCreator& operator=(const ConvDestPathCreator&) = delete;

    // The chosen, writable destination; empty when the teacher gave up.
    virtual CString AskDestinationPath(CWnd* pOwner);
    // The numbered names "<name>_01<ext>" ... of several files; FALSE when a name was not chosen
    // or one of them exists.
    virtual BOOL CreateDestinationPaths(CWnd* pOwner, CStringArray& paths, int nCount);
    // The save dialog; empty when cancelled.
    virtual CString AskAlternativePath(CWnd* pOwner, const char* pszInitialPath, BOOL bOverwritePrompt);
    // Asks again while the path is in use: retry, another name or cancel (empty).
    virtual CString ResolveDestination(CWnd* pOwner, const char* pszPath);
    // A file that does not exist is writable; one that exists when no one else has it open.
    virtual BOOL IsWritable(const char* pszPath);
    // 1 when the existing file cannot be opened for writing alone, else 0.
    virtual int GetOpenError(const char* pszPath);
    virtual BOOL Exists(const char* pszPath);
    virtual void ShowExistsMessage(const char* pszPath, CWnd* pOwner);
    virtual CString GetExtension() const = 0;
    virtual CString GetTypeName() const = 0;
};

class ConvDestPathCreatorHtml : public ConvDestPathCreator {
public:
    CString GetExtension() const override { return "htm"; }
    CString GetTypeName() const override { return "HTML"; }
};

// The Word stand-in writes OOXML documents.
class ConvDestPathCreatorWord : public ConvDestPathCreator {
public:
    CString GetExtension() const override { return "docx"; }
    CString GetTypeName() const override { return "Word"; }
};

class ConvDestPathCreatorTaro : public ConvDestPathCreator {
public:
    CString GetExtension() const override { return "jtd"; }
    CString GetTypeName() const override;
};
