// The tests' stand-in for an outside automation server: classes of objects that know a fixed
// set of member names, record every look-up and call in a log and answer as the test scripts.
// A member that returns an object gives a new object of its result class; other results are
// the scripted values, else 0. A name a class does not know leaves the identifier at -1, and
// invoking that fails.
//
// Log lines: "? Font.Size" (a look-up), "Font.Size = R4:10.5" (a put), "Selection.Font" (a
// get), "Selection.TypeText(BSTR:"ab")" (a call); arguments by kind: I4:3, R4:0.5, BOOL:-1,
// BSTR:"text", ERR (left out), DISPATCH:Range, EMPTY; "&" before one passed by reference;
// a member reached by identifier shows as "#131".
#pragma once
#include "platform/automation/Dispatch.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CRecordingServer {
public:
    // One member of a class: its name (empty for one reached by identifier), the identifier
    // for such a member, and the class of the object it returns (empty: no object).
    struct Member {
        Member(std::u16string memberName, std::u16string result = std::u16string())
            : name(std::move(memberName)), resultClass(std::move(result)) {}
        explicit Member(DISPID fixedId) : id(fixedId) {}
        std::u16string name;
        DISPID id = 0;
        std::u16string resultClass;
    };

    CRecordingServer();
    ~CRecordingServer();
    CRecordingServer(const CRecordingServer&) = delete;
    CRecordingServer& operator=(const CRecordingServer&) = delete;

    void AddClass(const std::u16string& cls, const std::vector<Member>& members);
    // A new object of the class, with one reference for the caller.
    IDispatch* Create(const std::u16string& cls);
    // Registers a factory of the class under the ProgID for as long as the server lives.
    void RegisterAs(const char* progId, const std::u16string& cls);

    // --- scripts, by "Class.Member" ---
    // The results of the next calls, in turn; 0 when they run out.
    void Answer(const std::string& member, std::vector<LONG> values);
    // The nth call from now (1 the next) raises an error of the server's own (a
    // COleDispatchException with the description for the caller), or fails with the status.
    void Raise(const std::string& member, const std::string& description, int nth = 1);
    void FailWith(const std::string& member, HRESULT hr, int nth = 1);
    // The class no longer knows the name.
    void Forget(const std::string& member);
    // The factory makes nothing.
    void RefuseCreation(bool refuse) { m_bRefuseCreation = refuse; }
    // Runs at each call of the member, before its scripted failure or answer, with the
    // arguments in declaration order (one passed by reference as the value it points at).
    void Watch(const std::string& member, std::function<void(const std::vector<const VARIANT*>&)> watcher);

    // --- the log ---
    const std::vector<std::string>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    // The log lines that are calls (look-ups left out).
    std::vector<std::string> Calls() const;
    // Objects of this server still alive.
    int LiveObjects() const { return m_nLive; }

private:
    class CObject;
    struct Failure {
        int countdown;
        HRESULT hr;
        std::string description;
    };
    struct Class {
        std::u16string name;
        std::vector<Member> members;
    };

    const Class* FindClass(const std::u16string& cls) const;
    HRESULT Call(const Class& cls, const Member& m, WORD wFlags, DISPPARAMS* pParams, VARIANT* pResult,
                 EXCEPINFO* pInfo);

    std::map<std::u16string, Class> m_classes;
    std::map<std::string, std::deque<LONG>> m_answers;
    std::map<std::string, std::vector<Failure>> m_failures;
    std::map<std::string, std::function<void(const std::vector<const VARIANT*>&)>> m_watchers;
    std::vector<std::string> m_log;
    std::vector<std::string> m_progIds;
    std::shared_ptr<CRecordingServer*> m_self; // objects outliving the server see null
    int m_nLive = 0;
    bool m_bRefuseCreation = false;
};

// UTF-8 of a UTF-16 text, for log lines, and back.
std::string RecordingUtf8(const std::u16string& s);
std::u16string RecordingUtf16(const std::string& s);
