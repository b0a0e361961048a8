// Calls by name for the word-processor wrappers: every call looks the member's identifier up
// on the object first (nothing is cached, so a server that lacks the member fails the call),
// then invokes it through the dispatch driver.
#pragma once

#include "platform/automation/DispatchDriver.h"

// The identifier of the name on the driver's object; a name the object does not know leaves
// DISPID_UNKNOWN (or whatever the object stored).
DISPID LookUpMember(const COleDispatchDriver& driver, const WCHAR* name);
// LookUpMember, then InvokeHelper with the arguments described by pbParamInfo.
void InvokeByName(COleDispatchDriver& driver, const WCHAR* name, WORD wFlags, VARTYPE vtRet, void* pvRet,
                  const BYTE* pbParamInfo, ...);

// A left-out optional argument: VT_ERROR holding DISP_E_PARAMNOTFOUND.
VARIANT MissingArgument();
// Small values as VARIANTs for the callers.
VARIANT LongArgument(long value);
VARIANT BoolArgument(BOOL value);
// Own their strings: the caller clears them.
VARIANT StringArgument(const char* cp932);
// A file's path (the system's bytes, UTF-8 or cp932) as the servers take it, in UTF-16.
VARIANT PathArgument(const char* path);
