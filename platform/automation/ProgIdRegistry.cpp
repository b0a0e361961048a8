/*
 * Maps program identifiers to factories in one process-wide table and makes objects through them;
 * an empty factory takes its entry out, and a null or empty ProgID is ignored on registration.
 */
#include "platform/automation/ProgIdRegistry.h"

#include <map>

namespace {

struct NoCaseLess {
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
};

// A function-local static is built on first use, so code that registers during the static
// initialisation of another file finds the map ready.
std::map<CString, CAutomationFactory, NoCaseLess>& Factories() {
    static std::map<CString, CAutomationFactory, NoCaseLess> factories;
    return factories;
}

} // namespace

void AfxRegisterAutomationFactory(LPCTSTR lpszProgID, CAutomationFactory factory) {
    if (!lpszProgID || !*lpszProgID) return;
    if (factory)
        Factories()[CString(lpszProgID)] = std::move(factory);
    else
        Factories().erase(CString(lpszProgID));
}

BOOL AfxIsAutomationFactoryRegistered(LPCTSTR lpszProgID) {
    return lpszProgID && Factories().count(CString(lpszProgID)) != 0;
}

HRESULT AfxCreateAutomationObject(LPCTSTR lpszProgID, IDispatch** ppDispatch) {
    if (!ppDispatch) return E_POINTER;
    *ppDispatch = nullptr;
    if (!lpszProgID) return REGDB_E_CLASSNOTREG;
    auto it = Factories().find(CString(lpszProgID));
    if (it == Factories().end()) return REGDB_E_CLASSNOTREG;
    // A copy: the factory may register or remove classes while it runs.
    CAutomationFactory factory = it->second;
    *ppDispatch = factory();
    return *ppDispatch ? S_OK : E_FAIL;
}
