// What the user is told of a file refused for its size or for what its load would take.
#pragma once
#include "model/core/StringW.h"

// The message of a file (or a cabinet entry) refused unread for its size: it names the file and
// the limit of GetXmlLoadLimits.
CStringW FileTooLargeText(const char* path);
// The message of a load stopped at the memory limit of GetXmlLoadLimits; it names the limit.
CStringW LoadMemoryText();
