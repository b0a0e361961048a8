// Linked print files: a print file and the pictures and objects linked to it travel as one
// cabinet, the print file first.
#pragma once
#include "platform/afx/String.h"

#include <vector>

// What one unpacking took out.
struct CExtractedFiles {
    CString m_strFolder;            // the destination, ending in "/"
    CString m_strFirst;             // the first file taken out; empty when the unpacking failed
    std::vector<CString> m_Created; // every file written, in cabinet order, failures included
    BOOL m_bTooLarge = FALSE;       // refused unread: an entry larger than a document may be
};

// Packs the files, in this order, into the cabinet folder/name. The cabinet is written beside
// the target and renamed over it, so a failure leaves an existing cabinet as it was. FALSE when
// a file cannot be read or carries a name the cabinet cannot hold.
BOOL MakeCabinet(int nCount, const CString* pPaths, const char* pszCabinetFolder, const char* pszCabinetName);

// Takes every file of the cabinet out into the folder, each written beside its target and
// renamed over it. FALSE when the file is not a cabinet, is damaged, names an entry outside
// the folder (files taken out before that stay, listed in the result), or holds an entry larger
// than the XML layer's file limit (nothing is written then).
BOOL ExtractCabinet(const char* pszCabinetPath, const char* pszDestFolder, CExtractedFiles* pResult);

// A name that stays inside the folder it is taken out to: no folder part, not "." or "..".
BOOL IsPlainEntryName(const char* pszName);
