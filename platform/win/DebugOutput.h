// The debugger output of the diagnostic traces. Nobody reads it on Linux unless asked: with
// $QM_DEBUG_OUTPUT set the lines go to standard error; a test may take them itself.
#pragma once
#include "platform/win/WinTypes.h"

#include <functional>

void OutputDebugStringA(LPCSTR lpOutputString);
#define OutputDebugString OutputDebugStringA

// Every text goes to the sink instead (tests); null restores the default.
void SetDebugOutputSink(std::function<void(const char*)> sink);
