// The server side of calling by name: objects that answer GetIDsOfNames and Invoke from a
// table of members, for the stand-ins of outside automation servers. A member handler reads
// the call's arguments in declaration order and sets its result; it fails the call by
// throwing CDispatchError (Raise for an error of the object's own, which the caller sees as a
// COleDispatchException).
#pragma once
#include "platform/automation/Dispatch.h"

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

struct CDispatchError {
    HRESULT hr;
    std::u16string description; // for DISP_E_EXCEPTION
};

class CDispatchCall {
public:
    CDispatchCall(WORD wFlags, const DISPPARAMS* pParams, VARIANT* pResult);

    BOOL IsGet() const { return (m_wFlags & DISPATCH_PROPERTYGET) && !IsPut(); }
    BOOL IsPut() const { return (m_wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
    BOOL IsMethod() const { return (m_wFlags & DISPATCH_METHOD) != 0; }

    // Arguments in declaration order (for a put, the value is the last one); a missing one is
    // VT_ERROR DISP_E_PARAMNOTFOUND.
    UINT Count() const { return (UINT)m_args.size(); }
    const VARIANT& Arg(UINT i) const;
    BOOL IsMissing(UINT i) const;
    // Converted; a missing or unconvertible argument fails the call with DISP_E_TYPEMISMATCH
    // (DISP_E_PARAMNOTFOUND when missing and no default is given).
    LONG Long(UINT i) const;
    LONG Long(UINT i, LONG missing) const;
    double Double(UINT i) const;
    BOOL Bool(UINT i) const;
    std::u16string String(UINT i) const;
    // Borrowed: the caller still holds its reference.
    IDispatch* Object(UINT i) const;
    // The value of a put.
    const VARIANT& Value() const;

    BOOL WantsResult() const { return m_pResult != nullptr; }
    void ReturnLong(LONG v);
    void ReturnDouble(double v);
    void ReturnBool(BOOL v);
    void ReturnString(const std::u16string& v);
    // Takes over the caller's reference.
    void ReturnObject(IDispatch* p);
    void ReturnVariant(const VARIANT& v);

    [[noreturn]] static void Raise(const std::u16string& description);
    [[noreturn]] static void Fail(HRESULT hr);

private:
    WORD m_wFlags;
    std::vector<const VARIANT*> m_args;
    VARIANT* m_pResult;
    VARIANT m_missing;
};

class CDispatchObject;

// One member: its name (null for a member reached only by its identifier), its identifier
// (0 gives the next free one), the kinds of call it takes, and its handler.
struct CDispatchEntry {
    const WCHAR* name;
    DISPID id;
    WORD kinds;
    void (*handler)(CDispatchObject& self, CDispatchCall& call);
};

// The members of one class, made once. Names compare without regard to ASCII case.
class CDispatchTable {
public:
    CDispatchTable(std::initializer_list<CDispatchEntry> entries);
    const CDispatchEntry* FindName(const WCHAR* name) const;
    const CDispatchEntry* FindId(DISPID id) const;

private:
    std::vector<CDispatchEntry> m_entries;
    std::unordered_map<std::u16string, size_t> m_byName;
    std::unordered_map<DISPID, size_t> m_byId;
};

// The handler of a member function: Member<CMyObject, &CMyObject::Fn>.
template <class T, void (T::*F)(CDispatchCall&)> void Member(CDispatchObject& self, CDispatchCall& call) {
    (static_cast<T&>(self).*F)(call);
}

class CDispatchObject : public IDispatch {
public:
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetIDsOfNames(REFIID riid, const WCHAR* const* rgszNames, UINT cNames, LCID lcid,
                          DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // Objects alive in the process (tests check that a run leaves none behind).
    static long LiveObjects();

protected:
    CDispatchObject();
    ~CDispatchObject() override;
    CDispatchObject(const CDispatchObject&) = delete;
    CDispatchObject& operator=(const CDispatchObject&) = delete;

    virtual const CDispatchTable& GetDispatchTable() const = 0;

private:
    ULONG m_nRefs = 1;
};
