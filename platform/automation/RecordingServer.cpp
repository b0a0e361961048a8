/*
 * Plays an automation server from scripted classes and logs what callers do to it. Objects, made
 * directly or through a registered ProgID, look up names and identifiers in the server's class
 * table and pass a matched call back to the server. The server logs it, shows it to a watcher,
 * then lets a due failure, a responder, a new object or a queued answer settle the outcome, in
 * that order. Scripts are keyed by Class.Member, or Class.#id for an unnamed member. Server and
 * objects share one pointer cell, nulled when the server is destroyed, so objects may outlive it.
 */
#include "platform/automation/RecordingServer.h"

#include "platform/automation/ProgIdRegistry.h"
#include "platform/win/CodePage.h"

#include <cstdio>
#include <cstring>

namespace {

bool SameName(const std::u16string& a, const WCHAR* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        WCHAR x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = WCHAR(x + 32);
        if (y >= u'A' && y <= u'Z') y = WCHAR(y + 32);
        if (x != y) return false;
    }
    return i == a.size() && !b[i];
}

std::string Number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

std::u16string RecordingUtf16(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = (unsigned char)s[i];
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte: 0x1F, 0x0F and 0x07 for two, three and
        // four bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9. The input is expected to be
        // well-formed UTF-8.
        uint32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | ((unsigned char)s[i + k] & 0x3F);
        i += n;
        if (c >= 0x10000) {
            // Values past 16 bits need a surrogate pair: 0x1F600 leaves 0xF600, which gives 0xD83D
            // and 0xDE00.
            c -= 0x10000;
            out += (char16_t)(0xD800 + (c >> 10)), out += (char16_t)(0xDC00 + (c & 0x3FF));
        } else {
            out += (char16_t)c;
        }
    }
    return out;
}

std::string RecordingUtf8(const std::u16string& s) {
    if (s.empty()) return std::string();
    // Three bytes per UTF-16 unit are enough: a single unit needs at most three, and a surrogate
    // pair four for its two units.
    std::string out(s.size() * 3, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, (LPCWSTR)s.data(), (int)s.size(), &out[0], (int)out.size(),
                                      nullptr, nullptr);
    out.resize(n > 0 ? n : 0);
    return out;
}

// One object: its class and a link to the server while it lives.
class CRecordingServer::CObject : public IDispatch {
public:
    CObject(std::shared_ptr<CRecordingServer*> server, std::u16string cls)
        : m_server(std::move(server)), m_class(std::move(cls)) {
        if (*m_server) ++(*m_server)->m_nLive;
    }
    ~CObject() override {
        // The server may have gone first; its counter must not be touched then.
        if (*m_server) --(*m_server)->m_nLive;
    }
    const std::u16string& ClassName() const { return m_class; }

    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override {
        const ULONG n = --m_nRefs;
        if (n == 0) delete this;
        return n;
    }
    HRESULT GetIDsOfNames(REFIID, const WCHAR* const* names, UINT count, LCID, DISPID* ids) override {
        CRecordingServer* s = *m_server;
        const Class* cls = s ? s->FindClass(m_class) : nullptr;
        if (!names || !ids || count == 0) return E_POINTER;
        ids[0] = DISPID_UNKNOWN;
        // Logged before the lookup, so a name that is not found shows up too; the leading ? lets
        // Calls leave these lines out.
        if (s) s->m_log.push_back("? " + RecordingUtf8(m_class) + "." + RecordingUtf8(names[0]));
        if (!cls) return DISP_E_UNKNOWNNAME;
        for (size_t i = 0; i < cls->members.size(); ++i)
            if (!cls->members[i].name.empty() && SameName(cls->members[i].name, names[0])) {
                // The place plus one, since Invoke reads identifiers from 1 up as places: the
                // third member gets 3.
                ids[0] = (DISPID)(i + 1);
                return S_OK;
            }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                   UINT*) override {
        CRecordingServer* s = *m_server;
        const Class* cls = s ? s->FindClass(m_class) : nullptr;
        if (!cls) return kDisconnected;
        // Named members by their place in the table; others by their fixed identifier.
        const Member* m = nullptr;
        if (id >= 1 && (size_t)id <= cls->members.size() && !cls->members[id - 1].name.empty())
            m = &cls->members[id - 1];
        // Unnamed members are tried only when no place matched, and the test of m makes the first
        // match win.
        for (const Member& fixed : cls->members)
            if (!m && fixed.name.empty() && fixed.id == id) m = &fixed;
        if (!m) {
            s->m_log.push_back("! " + RecordingUtf8(m_class) + ".#" + std::to_string(id));
            return DISP_E_MEMBERNOTFOUND;
        }
        return s->Call(*cls, *m, flags, params, result, info);
    }

private:
    static constexpr HRESULT kDisconnected = (HRESULT)0x80010108L; // the server has gone
    std::shared_ptr<CRecordingServer*> m_server;
    std::u16string m_class;
    ULONG m_nRefs = 1;
};

CRecordingServer::CRecordingServer() : m_self(std::make_shared<CRecordingServer*>(this)) {}

CRecordingServer::~CRecordingServer() {
    for (const std::string& p : m_progIds) AfxRegisterAutomationFactory(p.c_str(), nullptr);
    *m_self = nullptr;
}

void CRecordingServer::AddClass(const std::u16string& cls, const std::vector<Member>& members) {
    m_classes[cls] = Class{cls, members};
}

const CRecordingServer::Class* CRecordingServer::FindClass(const std::u16string& cls) const {
    auto it = m_classes.find(cls);
    return it == m_classes.end() ? nullptr : &it->second;
}

IDispatch* CRecordingServer::Create(const std::u16string& cls) {
    // The class name is not checked here: an object of an unknown class is still made, but its
    // Invoke returns kDisconnected.
    return new CObject(m_self, cls);
}

void CRecordingServer::RegisterAs(const char* progId, const std::u16string& cls) {
    // The factory captures the shared cell, not this, so a copy of it that outlives the server
    // returns null instead of using a dead pointer.
    std::shared_ptr<CRecordingServer*> self = m_self;
    AfxRegisterAutomationFactory(progId, [self, cls]() -> IDispatch* {
        CRecordingServer* s = *self;
        if (!s) return nullptr;
        s->m_log.push_back("create " + RecordingUtf8(cls));
        return s->m_bRefuseCreation ? nullptr : s->Create(cls);
    });
    m_progIds.push_back(progId);
}

void CRecordingServer::Answer(const std::string& member, std::vector<LONG> values) {
    auto& q = m_answers[member];
    q.insert(q.end(), values.begin(), values.end());
}

void CRecordingServer::Raise(const std::string& member, const std::string& description, int nth) {
    // nth counts calls from now on: 1 fails the next call, 3 lets two through and fails the third.
    // A failure that has fired is removed.
    m_failures[member].push_back(Failure{nth, DISP_E_EXCEPTION, description});
}

void CRecordingServer::Watch(const std::string& member,
                             std::function<void(const std::vector<const VARIANT*>&)> watcher) {
    m_watchers[member] = std::move(watcher);
}

void CRecordingServer::Respond(const std::string& member, Responder responder) {
    m_responders[member] = std::move(responder);
}

void CRecordingServer::FailWith(const std::string& member, HRESULT hr, int nth) {
    m_failures[member].push_back(Failure{nth, hr, std::string()});
}

void CRecordingServer::Forget(const std::string& member) {
    const size_t dot = member.find('.');
    if (dot == std::string::npos) return;
    auto it = m_classes.find(std::u16string(member.begin(), member.begin() + dot));
    if (it == m_classes.end()) return;
    const std::string name = member.substr(dot + 1);
    // Renamed, not erased: identifiers are places in the table, and erasing would shift those of
    // the members after it. The old name is no longer found, but an identifier handed out earlier
    // still reaches the member, now under its new key. The match here is exact in case, unlike
    // SameName.
    for (Member& m : it->second.members)
        if (RecordingUtf8(m.name) == name) m.name = u"(forgotten)" + m.name, m.id = -2;
}

std::vector<std::string> CRecordingServer::Calls() const {
    std::vector<std::string> calls;
    for (const std::string& line : m_log)
        if (line.rfind("? ", 0) != 0) calls.push_back(line);
    return calls;
}

HRESULT CRecordingServer::Call(const Class& cls, const Member& m, WORD wFlags, DISPPARAMS* pParams,
                               VARIANT* pResult, EXCEPINFO* pInfo) {
    const std::string key =
        RecordingUtf8(cls.name) + "." + (m.name.empty() ? "#" + std::to_string(m.id) : RecordingUtf8(m.name));
    // The arguments in declaration order.
    std::vector<std::string> args;
    std::vector<const VARIANT*> values;
    for (UINT i = pParams ? pParams->cArgs : 0; i-- > 0;) {
        const VARIANT* v = &pParams->rgvarg[i];
        std::string text;
        // One level of reference is followed and marked with &, so a by-reference variant holding
        // the short 5 reads &I2:5. Watchers and responders get the inner variant.
        if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) text = "&", v = v->pvarVal;
        values.push_back(v);
        switch (v->vt) {
        case VT_I2:
            text += "I2:" + std::to_string(v->iVal);
            break;
        case VT_I4:
            text += "I4:" + std::to_string(v->lVal);
            break;
        case VT_R4:
            text += "R4:" + Number(v->fltVal);
            break;
        case VT_R8:
            text += "R8:" + Number(v->dblVal);
            break;
        case VT_BOOL:
            text += "BOOL:" + std::to_string(v->boolVal);
            break;
        case VT_BSTR:
            text += "BSTR:\"" +
                    RecordingUtf8(std::u16string(v->bstrVal ? v->bstrVal : u"", SysStringLen(v->bstrVal))) +
                    "\"";
            break;
        case VT_ERROR:
            text += v->scode == DISP_E_PARAMNOTFOUND ? std::string("ERR") : "ERR:" + std::to_string(v->scode);
            break;
        case VT_DISPATCH: {
            // Objects of this class log their class name; one of another kind logs as ? and a null
            // pointer as null.
            auto* o = dynamic_cast<CObject*>(static_cast<IDispatch*>(v->pdispVal));
            text +=
                "DISPATCH:" + (o ? RecordingUtf8(o->ClassName()) : std::string(v->pdispVal ? "?" : "null"));
            break;
        }
        case VT_EMPTY:
            text += "EMPTY";
            break;
        default:
            text += "VT" + std::to_string(v->vt);
        }
        args.push_back(text);
    }
    std::string line = key;
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        line += " = " + (args.empty() ? std::string("?") : args.back());
        // With indexes, the last argument is still the value: 1, 2, 7 as VT_I4 logs
        // Class.Member[I4:1, I4:2] = I4:7.
        if (args.size() > 1) {
            std::string index;
            for (size_t i = 0; i + 1 < args.size(); ++i) index += (i ? ", " : "") + args[i];
            line = key + "[" + index + "] = " + args.back();
        }
    } else if ((wFlags & DISPATCH_METHOD) || !args.empty()) {
        // A call flagged as a method gets parentheses even without arguments; a plain property get
        // logs just the key.
        line += "(";
        for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
        line += ")";
    }
    m_log.push_back(line);
    auto watcher = m_watchers.find(key);
    if (watcher != m_watchers.end()) watcher->second(values);

    // Every scripted failure of the member counts this call; the first that comes due fires.
    auto failures = m_failures.find(key);
    if (failures != m_failures.end()) {
        std::vector<Failure>& list = failures->second;
        for (Failure& f : list) --f.countdown;
        for (auto f = list.begin(); f != list.end(); ++f)
            if (f->countdown == 0) {
                // Copied out because erase destroys the entry; the return below leaves the loop
                // before the invalid iterator is used again.
                const Failure hit = *f;
                list.erase(f);
                if (hit.hr == DISP_E_EXCEPTION && pInfo) {
                    std::memset(pInfo, 0, sizeof *pInfo);
                    const std::u16string d = RecordingUtf16(hit.description);
                    pInfo->bstrDescription = SysAllocStringLen(d.data(), (UINT)d.size());
                    pInfo->scode = DISP_E_EXCEPTION;
                }
                return hit.hr;
            }
    }
    auto responder = m_responders.find(key);
    if (responder != m_responders.end()) {
        // Preset to a VT_I4 of 0, so a responder may leave the result alone. It must cope with a
        // null pResult, which is passed on as it is.
        if (pResult) {
            VariantInit(pResult);
            pResult->vt = VT_I4;
            pResult->lVal = 0;
        }
        responder->second(values, pResult);
        return S_OK;
    }
    if (!pResult) return S_OK;
    VariantInit(pResult);
    // A fresh object is made for each such call and its one reference passes to the caller, so
    // reading the same property twice gives two objects. Queued answers are not consulted for
    // these members.
    if (!m.resultClass.empty() && !(wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))) {
        pResult->vt = VT_DISPATCH;
        pResult->pdispVal = Create(m.resultClass);
        return S_OK;
    }
    // Reached only when the caller wants a result, so a call without one leaves the queue as it
    // is. Answers 4 and 9 serve the next two calls that get here, in that order.
    auto answers = m_answers.find(key);
    pResult->vt = VT_I4;
    if (answers != m_answers.end() && !answers->second.empty()) {
        pResult->lVal = answers->second.front();
        answers->second.pop_front();
    }
    return S_OK;
}
