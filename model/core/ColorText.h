// Colour texts of the XML documents and the element-path texts that address a print file's
// question parts ("/print/dmon[2]/smon[1]/dai").
#pragma once

#include "model/core/StringW.h"
#include "platform/win/WinTypes.h"

#include <vector>

// One of the sixteen basic colour keywords (any case, white space around it ignored) or "#"
// with hexadecimal digits, red first; 0 (black) for anything else.
COLORREF ParseColor(const CStringW& text);
// The capitalised keyword of one of the sixteen colours, else "#rrggbb" in lower case.
CStringW ColorToName(COLORREF color);

// The index of one path step: "smon[12]" → 12, "dai" → 1; 0 when the brackets are broken or
// hold nothing; -1 for an empty step.
int ParseBracketIndex(const CStringW& step);
// "base[index]" for an index above 0, the base for 0, empty for a negative index.
CStringW FormatIndexedName(const CStringW& base, int index);
void FormatIndexedName(CStringW& out, const CStringW& base, int index);
// The non-empty steps of a path between its "/"; the first "{" and "}" are dropped first. An
// empty path (or one of braces only) leaves the steps as they were.
void SplitSlashPath(std::vector<CStringW>& steps, const CStringW& path);
