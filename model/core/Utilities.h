// Small helpers of the model and the editor: character classes used when characters are
// inserted, the start-up version check, system error texts and file tests.
#pragma once

#include "model/core/StringW.h"
#include "platform/afx/String.h"
#include "platform/win/Version.h"

// Replaces the text by its first character, with + - < = > turned full-width.
void ToFullWidthOperator(CStringW& text);
// 1 when the first character is a relation or operator sign (± × ÷ ≠ ＝ ...).
int IsRelationChar(const CStringW& text);
// 1 for the codes 0-255 and the half-width katakana U+FF61-U+FF9F.
int IsSingleByteChar(WCHAR code);

// The version record that IsSupportedWindows read.
extern OSVERSIONINFOA g_versionInfo;
// 1 on the 95/98/Me platform and on NT up to major version 5; 0 otherwise.
int IsSupportedVersion(const OSVERSIONINFOA& info);
// Reads the version into g_versionInfo and answers IsSupportedVersion; 0 when reading fails.
int IsSupportedWindows();
// The system's text for a message identifier; out is left empty when there is none.
int GetSystemErrorText(DWORD messageId, CString& out);

// 1 when the pattern (cp932, may hold * and ?) matches an entry that is not a folder.
int FileExists(const char* pattern);
// 1 when the pattern matches a folder.
int DirectoryExists(const char* pattern);

void SwapInts(int& a, int& b);
