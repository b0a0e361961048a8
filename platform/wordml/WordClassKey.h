// HKEY_CLASSES_ROOT\Word.Application in the registry store, where the programs look for an
// installed Word: Sabrel writes it at start, as the demo's setup does.
#pragma once
#include "platform/win/WinTypes.h"

// FALSE when the store could not be written.
BOOL WordWriteClassKey();
BOOL WordHasClassKey();
