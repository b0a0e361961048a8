/*
 * Answers calls by name from a member table that each class supplies. A caller turns a name into
 * an identifier and invokes it; the identifier finds the entry, the call is narrowed to one kind,
 * and the entry's handler runs with a call object that gives the arguments in declaration order
 * and writes the caller's result. Handlers fail by throwing, and Invoke turns what they throw into
 * a status. The arguments are pointers into the caller's block, so they hold only during the call.
 * Objects start with one reference and delete themselves when the last is released.
 */
#include "platform/automation/DispatchObject.h"

#include <cstring>

namespace {

long g_nLive = 0;

std::u16string Folded(const WCHAR* name) {
    std::u16string s;
    for (const WCHAR* p = name; p && *p; ++p) s += (*p >= u'A' && *p <= u'Z') ? WCHAR(*p + 32) : *p;
    return s;
}

// The result belongs to the caller: a VT_BSTR conversion allocates a string that must be cleared,
// as String does.
VARIANT Converted(const VARIANT& v, VARTYPE vt) {
    VARIANT out;
    VariantInit(&out);
    if (FAILED(VariantChangeType(&out, &v, 0, vt))) CDispatchCall::Fail(DISP_E_TYPEMISMATCH);
    return out;
}

const DISPID kFirstAutoId = 0x1000;

} // namespace

CDispatchCall::CDispatchCall(WORD wFlags, const DISPPARAMS* pParams, VARIANT* pResult)
    : m_wFlags(wFlags), m_pResult(pResult) {
    VariantInit(&m_missing);
    m_missing.vt = VT_ERROR;
    m_missing.scode = DISP_E_PARAMNOTFOUND;
    if (!pParams) return;
    // The block holds the last argument first; by-reference variants stand for what they hold.
    for (UINT i = pParams->cArgs; i-- > 0;) {
        // A call f(a, b, c) arrives as rgvarg {c, b, a} with cArgs 3, so i runs 2, 1, 0 and m_args
        // becomes a, b, c.
        const VARIANT* v = &pParams->rgvarg[i];
        while (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) v = v->pvarVal;
        m_args.push_back(v);
    }
}

const VARIANT& CDispatchCall::Arg(UINT i) const {
    return i < m_args.size() ? *m_args[i] : m_missing;
}

// An argument past the end and one passed explicitly as omitted look the same here, so an optional
// argument may be left out in the middle of a list.
BOOL CDispatchCall::IsMissing(UINT i) const {
    const VARIANT& v = Arg(i);
    return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND;
}

LONG CDispatchCall::Long(UINT i) const {
    if (IsMissing(i)) Fail(DISP_E_PARAMNOTFOUND);
    return Converted(Arg(i), VT_I4).lVal;
}

// The default covers only an omitted argument; one that is present but does not convert still
// fails the call.
LONG CDispatchCall::Long(UINT i, LONG missing) const {
    return IsMissing(i) ? missing : Long(i);
}

double CDispatchCall::Double(UINT i) const {
    if (IsMissing(i)) Fail(DISP_E_PARAMNOTFOUND);
    return Converted(Arg(i), VT_R8).dblVal;
}

BOOL CDispatchCall::Bool(UINT i) const {
    if (IsMissing(i)) Fail(DISP_E_PARAMNOTFOUND);
    return Converted(Arg(i), VT_BOOL).boolVal != VARIANT_FALSE;
}

std::u16string CDispatchCall::String(UINT i) const {
    if (IsMissing(i)) Fail(DISP_E_PARAMNOTFOUND);
    VARIANT v = Converted(Arg(i), VT_BSTR);
    // The length comes from the BSTR, so embedded nulls survive, and a null BSTR gives an empty
    // string.
    std::u16string s(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal));
    VariantClear(&v);
    return s;
}

IDispatch* CDispatchCall::Object(UINT i) const {
    const VARIANT& v = Arg(i);
    if (v.vt == VT_DISPATCH) return v.pdispVal;
    if (v.vt == (VT_DISPATCH | VT_BYREF) && v.ppdispVal) return *v.ppdispVal;
    Fail(IsMissing(i) ? DISP_E_PARAMNOTFOUND : DISP_E_TYPEMISMATCH);
}

const VARIANT& CDispatchCall::Value() const {
    if (m_args.empty()) Fail(DISP_E_BADPARAMCOUNT);
    return *m_args.back();
}

void CDispatchCall::ReturnLong(LONG v) {
    if (!m_pResult) return;
    VariantClear(m_pResult);
    m_pResult->vt = VT_I4, m_pResult->lVal = v;
}

void CDispatchCall::ReturnDouble(double v) {
    if (!m_pResult) return;
    VariantClear(m_pResult);
    m_pResult->vt = VT_R8, m_pResult->dblVal = v;
}

void CDispatchCall::ReturnBool(BOOL v) {
    if (!m_pResult) return;
    VariantClear(m_pResult);
    m_pResult->vt = VT_BOOL, m_pResult->boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
}

void CDispatchCall::ReturnString(const std::u16string& v) {
    if (!m_pResult) return;
    VariantClear(m_pResult);
    m_pResult->vt = VT_BSTR, m_pResult->bstrVal = SysAllocStringLen(v.data(), (UINT)v.size());
}

void CDispatchCall::ReturnObject(IDispatch* p) {
    if (!m_pResult) {
        // Nobody takes the result, so the reference handed over is dropped here; otherwise the
        // object would leak.
        if (p) p->Release();
        return;
    }
    VariantClear(m_pResult);
    m_pResult->vt = VT_DISPATCH, m_pResult->pdispVal = p;
}

void CDispatchCall::ReturnVariant(const VARIANT& v) {
    if (m_pResult) VariantCopy(m_pResult, &v);
}

void CDispatchCall::Raise(const std::u16string& description) {
    throw CDispatchError{DISP_E_EXCEPTION, description};
}

void CDispatchCall::Fail(HRESULT hr) {
    throw CDispatchError{hr, std::u16string()};
}

CDispatchTable::CDispatchTable(std::initializer_list<CDispatchEntry> entries) : m_entries(entries) {
    DISPID next = kFirstAutoId;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        CDispatchEntry& e = m_entries[i];
        // Entries with ids 0, 5, 0 become 0x1000, 5, 0x1001. emplace keeps the first entry for an
        // identifier or folded name, so a later duplicate is not found by it.
        if (e.id == 0) e.id = next++;
        m_byId.emplace(e.id, i);
        if (e.name) m_byName.emplace(Folded(e.name), i);
    }
}

const CDispatchEntry* CDispatchTable::FindName(const WCHAR* name) const {
    auto it = m_byName.find(Folded(name));
    return it == m_byName.end() ? nullptr : &m_entries[it->second];
}

const CDispatchEntry* CDispatchTable::FindId(DISPID id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : &m_entries[it->second];
}

CDispatchObject::CDispatchObject() {
    ++g_nLive;
}

CDispatchObject::~CDispatchObject() {
    --g_nLive;
}

long CDispatchObject::LiveObjects() {
    return g_nLive;
}

ULONG CDispatchObject::AddRef() {
    return ++m_nRefs;
}

ULONG CDispatchObject::Release() {
    const ULONG n = --m_nRefs;
    if (n == 0) delete this;
    return n;
}

HRESULT CDispatchObject::GetIDsOfNames(REFIID, const WCHAR* const* rgszNames, UINT cNames, LCID,
                                       DISPID* rgDispId) {
    if (!rgszNames || !rgDispId) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < cNames; ++i) {
        // Only the first name is looked up as a member. Further names get DISPID_UNKNOWN and make
        // the call return DISP_E_UNKNOWNNAME, even when rgDispId[0] is valid.
        const CDispatchEntry* e = i == 0 ? GetDispatchTable().FindName(rgszNames[i]) : nullptr;
        rgDispId[i] = e ? e->id : DISPID_UNKNOWN;
        if (!e) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT CDispatchObject::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT*) {
    const CDispatchEntry* e = GetDispatchTable().FindId(dispIdMember);
    if (!e) return DISP_E_MEMBERNOTFOUND;
    // One shared kind is enough: a call flagged as both method and get reaches a get-only property
    // and is then narrowed to DISPATCH_PROPERTYGET.
    if (!(e->kinds & wFlags)) return DISP_E_MEMBERNOTFOUND;
    // A call of one kind only, as the entry takes it.
    const WORD kind = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))  ? (wFlags & e->kinds)
                      : (wFlags & DISPATCH_METHOD) && (e->kinds & DISPATCH_METHOD) ? DISPATCH_METHOD
                                                                                   : DISPATCH_PROPERTYGET;
    // Initialised, not cleared: the caller's variant may hold garbage, and whatever it held is not
    // freed.
    if (pVarResult) VariantInit(pVarResult);
    // Held for the call: a handler may drop the last outside reference.
    AddRef();
    HRESULT hr = S_OK;
    try {
        CDispatchCall call(kind, pDispParams, pVarResult);
        e->handler(*this, call);
    } catch (const CDispatchError& err) {
        hr = err.hr;
        if (hr == DISP_E_EXCEPTION && pExcepInfo) {
            std::memset(pExcepInfo, 0, sizeof *pExcepInfo);
            pExcepInfo->scode = DISP_E_EXCEPTION;
            pExcepInfo->bstrDescription =
                SysAllocStringLen(err.description.data(), (UINT)err.description.size());
        }
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    } catch (...) {
        hr = E_UNEXPECTED;
    }
    // A handler may have set a result before it threw; it is freed so that a failed call returns
    // none.
    if (FAILED(hr) && pVarResult) VariantClear(pVarResult);
    // This may delete the object, so only the local hr is used afterwards.
    Release();
    return hr;
}
