// The registry file is JSON in UTF-8:
//   {"version": 1, "classes": [{"clsid": "{...}", "progid": "...", "name": "...", "shortName": "...",
//     "server": "/path", "extension": ".qmz", "miscStatus": 32, "insertable": true,
//     "verbs": ["&Edit,0,2", "&Open,0,2"]}, ...]}
#include "platform/ole/OleClassRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include "platform/ole/OleText.h"

#include <cstdio>
#include <cstdlib>

using namespace ole;

namespace {

// A registry file is a few entries; anything this large is not one.
constexpr qint64 kMaxRegistryBytes = 4 << 20;

struct Entries {
    std::vector<COleClassInfo> classes;
    bool exists = false;
};

// The keys must match those in FromJson, or a value is lost on the next rewrite of the file.
QJsonObject ToJson(const COleClassInfo& c) {
    QJsonObject o;
    o["clsid"] = QString::fromLatin1(StringFromCLSID(c.clsid).GetString());
    o["progid"] = FromAnsi(c.strProgID);
    o["name"] = FromAnsi(c.strUserType);
    o["shortName"] = FromAnsi(c.strShortName);
    o["server"] = FromPath(c.strServerPath);
    o["extension"] = FromAnsi(c.strExtension);
    // A JSON number is a double, which holds every 32-bit value exactly.
    o["miscStatus"] = (double)c.dwMiscStatus;
    o["insertable"] = c.bInsertable != 0;
    QJsonArray verbs;
    for (const CString& v : c.verbs) verbs.append(FromAnsi(v));
    o["verbs"] = verbs;
    return o;
}

// Only a readable class id and a non-empty ProgID are required; other missing texts become empty.
// Expects a fresh c, because the verbs are appended.
bool FromJson(const QJsonObject& o, COleClassInfo& c) {
    if (FAILED(CLSIDFromString(o["clsid"].toString().toLatin1().constData(), &c.clsid))) return false;
    c.strProgID = ToAnsi(o["progid"].toString());
    c.strUserType = ToAnsi(o["name"].toString());
    c.strShortName = ToAnsi(o["shortName"].toString());
    c.strServerPath = ToPath(o["server"].toString());
    c.strExtension = ToAnsi(o["extension"].toString());
    const double misc = o["miscStatus"].toDouble();
    // The range test comes before the cast, as converting a double outside the range of DWORD is
    // undefined; such a value becomes 0.
    c.dwMiscStatus = misc >= 0 && misc <= 0xFFFFFFFFu ? (DWORD)misc : 0;
    // An entry without this key counts as insertable.
    c.bInsertable = o["insertable"].toBool(true);
    for (const QJsonValue& v : o["verbs"].toArray()) c.verbs.push_back(ToAnsi(v.toString()));
    return !c.strProgID.IsEmpty();
}

// False when the file is there but cannot be read as a registry.
bool Read(const QString& path, Entries& out, CString* pError) {
    QFile f(path);
    if (!f.exists()) return true;
    out.exists = true;
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxRegistryBytes) {
        if (pError) pError->Format("the class registry %s cannot be read", ToPath(path).GetString());
        return false;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject() || !doc.object()["classes"].isArray()) {
        if (pError) pError->Format("the class registry %s is damaged", ToPath(path).GetString());
        return false;
    }
    for (const QJsonValue& v : doc.object()["classes"].toArray()) {
        COleClassInfo c;
        if (v.isObject() && FromJson(v.toObject(), c))
            out.classes.push_back(std::move(c)); // a bad entry is left out
    }
    return true;
}

// The steps stop at the first failure, and without a commit the old registry stays as it was.
bool Write(const QString& path, const Entries& e, CString* pError) {
    QJsonArray classes;
    for (const COleClassInfo& c : e.classes) classes.append(ToJson(c));
    QJsonObject root;
    root["version"] = 1;
    root["classes"] = classes;
    QSaveFile f(path); // a temporary file beside it, renamed over it on commit
    if (f.open(QIODevice::WriteOnly) && f.write(QJsonDocument(root).toJson()) >= 0 && f.commit()) return true;
    if (pError) pError->Format("the class registry %s cannot be written", ToPath(path).GetString());
    return false;
}

// Reads the file anew for each lookup, so entries registered by other programs meanwhile are seen.
// No lock is needed, since Write replaces the file in one step. The first match wins. A missing
// registry gives the notFound text, an unreadable one the text from Read; pInfo and pError may be
// null.
template <class Match>
BOOL Find(Match match, COleClassInfo* pInfo, CString* pError, const CString& notFound) {
    Entries e;
    if (!Read(FromPath(COleClassRegistry::GetFilePath()), e, pError)) return FALSE;
    for (const COleClassInfo& c : e.classes)
        if (match(c)) {
            if (pInfo) *pInfo = c;
            return TRUE;
        }
    if (pError) *pError = notFound;
    return FALSE;
}

// An empty text matches nothing, not even another empty one; otherwise all classes without an
// extension would count as sharing one. ".QMZ" and ".qmz" are the same.
bool SameText(const CString& a, const CString& b) {
    return !a.IsEmpty() && a.CompareNoCase(b) == 0;
}

} // namespace

// QM_OLE_CLASSES names the file itself, the other variables only a base folder. A variable that is
// set but empty counts as not set. With only HOME=/home/u the base is /home/u/.config.
CString COleClassRegistry::GetFilePath() {
    if (const char* own = std::getenv("QM_OLE_CLASSES"); own && *own) return CString(own);
    CString dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        dir = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = CString(home) + "/.config";
    else
        dir = "/tmp";
    return dir + "/Orvane Pellomark/ole-classes.json";
}

// Reads the whole registry, merges the new class in and writes everything back, holding the lock
// from before the read until the function returns.
BOOL COleClassRegistry::Register(const COleClassInfo& info, CString* pError) {
    if (info.clsid == CLSID_NULL || info.strProgID.IsEmpty()) {
        if (pError) *pError = "a class needs a class id and a ProgID";
        return FALSE;
    }
    const QString path = FromPath(GetFilePath());
    // The folder must exist first, because the lock file is created beside the registry.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (pError) pError->Format("the folder of %s cannot be made", ToPath(path).GetString());
        return FALSE;
    }
    // Two programs starting together must not drop each other's entries.
    QLockFile lock(path + ".lock");
    // Waits up to five seconds for another program to finish.
    if (!lock.tryLock(5000)) {
        if (pError) pError->Format("the class registry %s is locked", ToPath(path).GetString());
        return FALSE;
    }
    Entries e;
    // A registry that Read refuses is moved aside under the name .damaged, replacing an earlier
    // one, and registration goes on with an empty list. Read gets no error text to fill, as its
    // failure is handled here. A missing file is no failure and simply gives no entries.
    if (!Read(path, e, nullptr)) {
        const QString kept = path + ".damaged";
        QFile::remove(kept);
        if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) != 0) {
            if (pError)
                pError->Format("the class registry %s is damaged and cannot be moved aside",
                               ToPath(path).GetString());
            return FALSE;
        }
        e = Entries();
    }
    // An entry with the same class id or the same ProgID is replaced. One that only shares the
    // extension stays but loses it: if A holds .qmz and B registers .qmz, A can still be found by
    // its id, and LookupExtension gives B.
    std::vector<COleClassInfo> kept;
    for (COleClassInfo& c : e.classes) {
        if (c.clsid == info.clsid) continue;
        if (SameText(c.strProgID, info.strProgID)) continue;
        if (SameText(c.strExtension, info.strExtension)) c.strExtension.Empty();
        // c is moved from here, so the comparisons above have to come first.
        kept.push_back(std::move(c));
    }
    // The new class goes last, so registering a class again moves it to the end of the list.
    kept.push_back(info);
    e.classes = std::move(kept);
    return Write(path, e, pError);
}

// Finds a class by its id; the text for a missing one names the id.
BOOL COleClassRegistry::Lookup(REFCLSID clsid, COleClassInfo* pInfo, CString* pError) {
    return Find([&](const COleClassInfo& c) { return c.clsid == clsid; }, pInfo, pError,
                "the class " + StringFromCLSID(clsid) + " is not registered");
}

BOOL COleClassRegistry::LookupProgID(LPCTSTR lpszProgID, COleClassInfo* pInfo, CString* pError) {
    const CString id(lpszProgID);
    return Find([&](const COleClassInfo& c) { return SameText(c.strProgID, id); }, pInfo, pError,
                "the class \"" + id + "\" is not registered");
}

// Compared as stored apart from case, so a class registered with ".qmz" is not found by "qmz"
// without the dot.
BOOL COleClassRegistry::LookupExtension(LPCTSTR lpszExtension, COleClassInfo* pInfo, CString* pError) {
    const CString ext(lpszExtension);
    return Find([&](const COleClassInfo& c) { return SameText(c.strExtension, ext); }, pInfo, pError,
                "no class is registered for \"" + ext + "\" files");
}

// The list is emptied first, so a failed read leaves no old entries in it. A registry that does
// not exist yet gives TRUE and an empty list.
BOOL COleClassRegistry::List(std::vector<COleClassInfo>& classes, BOOL bInsertableOnly, CString* pError) {
    classes.clear();
    Entries e;
    if (!Read(FromPath(GetFilePath()), e, pError)) return FALSE;
    for (COleClassInfo& c : e.classes)
        if (!bInsertableOnly || c.bInsertable) classes.push_back(std::move(c));
    return TRUE;
}

// Writes to pClsid only on success. A registry that cannot be read gives the same code as an
// unknown ProgID; a caller who needs the difference must use LookupProgID with an error text.
HRESULT CLSIDFromProgID(LPCSTR lpszProgID, CLSID* pClsid) {
    COleClassInfo info;
    if (!pClsid || !lpszProgID) return E_INVALIDARG;
    if (!COleClassRegistry::LookupProgID(lpszProgID, &info)) return REGDB_E_CLASSNOTREG;
    *pClsid = info.clsid;
    return S_OK;
}
