// Which program identifier makes which automation object: factories registered in the process
// (the sheet editor registers its Word stand-in at start; tests register their fakes).
#pragma once
#include "platform/afx/String.h"
#include "platform/automation/Dispatch.h"

#include <functional>

// Makes a new object with one reference for the caller; null when it cannot.
typedef std::function<IDispatch*()> CAutomationFactory;

// Registers (or replaces, or with an empty factory removes) the ProgID's factory. ProgIDs
// compare without regard to the case of ASCII letters.
void AfxRegisterAutomationFactory(LPCTSTR lpszProgID, CAutomationFactory factory);
BOOL AfxIsAutomationFactoryRegistered(LPCTSTR lpszProgID);
// S_OK and a new object, REGDB_E_CLASSNOTREG for an unknown ProgID, E_FAIL when the factory
// made nothing.
HRESULT AfxCreateAutomationObject(LPCTSTR lpszProgID, IDispatch** ppDispatch);
