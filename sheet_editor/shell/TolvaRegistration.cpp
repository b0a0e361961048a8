#include "sheet_editor/shell/TolvaRegistration.h"

#include "platform/ole/OleClassRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>

namespace {

struct ServerClass {
    const char* clsid;
    const char* progId;
    const char16_t* userType;
    const char* shortName;
    const char* program;
    const char* extension;
};

const ServerClass kFigureServer = {"{88A50C3E-FCBB-4F5D-8784-27AC55F201ED}",
                                   "Gorvan.Document",
                                   u"Orvane　図形エディタ",
                                   "Gorvan",
                                   "gorvan",
                                   ".qmz"};
const ServerClass kFormulaServer = {"{CE934F03-09DA-11D7-BAFB-00104B1B11E3}",
                                    "Nessik.Document",
                                    u"Orvane　数式エディタ",
                                    "Nessik",
                                    "nessik",
                                    ".qmi"};

const int kMiscStatus = 32;

bool SameClass(const COleClassInfo& a, const COleClassInfo& b) {
    return a.clsid == b.clsid && a.strProgID == b.strProgID && a.strUserType == b.strUserType &&
           a.strShortName == b.strShortName && a.strServerPath == b.strServerPath &&
           a.strExtension == b.strExtension && a.dwMiscStatus == b.dwMiscStatus &&
           (a.bInsertable != 0) == (b.bInsertable != 0) && a.verbs == b.verbs;
}

// True when the registry already holds exactly this entry and no other entry shares its class
// id, ProgID or extension: registering it again would only move it to the end of the list.
bool IsRegisteredAsIs(const COleClassInfo& info) {
    std::vector<COleClassInfo> all;
    if (!COleClassRegistry::List(all, FALSE)) return false;
    int same = 0;
    for (const COleClassInfo& c : all) {
        const bool shares = c.clsid == info.clsid || c.strProgID.CompareNoCase(info.strProgID) == 0 ||
                            (!info.strExtension.IsEmpty() && c.strExtension.CompareNoCase(info.strExtension) == 0);
        if (!shares) continue;
        if (!SameClass(c, info)) return false;
        ++same;
    }
    return same == 1;
}

void RegisterServer(const CString& programFolder, const ServerClass& s) {
    COleClassInfo info;
    if (FAILED(CLSIDFromString(s.clsid, &info.clsid))) return;
    info.strProgID = s.progId;
    info.strUserType = CString(s.userType);
    info.strShortName = s.shortName;
    CString folder = programFolder;
    if (!folder.IsEmpty() && folder.Right(1) != "/") folder += "/";
    info.strServerPath = folder + s.program;
    info.strExtension = s.extension;
    info.dwMiscStatus = kMiscStatus;
    info.bInsertable = TRUE;
    info.verbs = {CString("&Edit,0,2"), CString("&Open,0,2")};
    // A start that changes nothing writes nothing (the registry's lock and replacement each wait
    // for the disk). Start-up goes on whatever happens; the next start tries again.
    if (IsRegisteredAsIs(info)) return;
    COleClassRegistry::Register(info);
}

// The sheet editor's two kinds of print file.
const char kDocumentType[] = "application/x-sabrel-document";  // .qmd, a cabinet
const char kPrintXmlType[] = "application/x-sabrel-print+xml"; // .qmp, the plain print XML
const char kDesktopId[] = "orvane-sabrel.desktop";
const char kMimePackage[] = "orvane-sabrel.xml";
const int kRefreshTimeoutMs = 10000;

// An XDG base folder: the variable when it holds an absolute path, else the fallback under home.
QString XdgFolder(const char* variable, const char* fallback) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    return QDir::homePath() + "/" + fallback;
}

// Replaces the file at once or not at all.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The same, but only where the file's bytes differ: a start that changes nothing writes nothing.
// *pChanged tells whether the file was written.
bool UpdateFile(const QString& path, const QByteArray& bytes, bool* pChanged) {
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.size() == bytes.size() && old.readAll() == bytes) return true;
    *pChanged = true;
    return WriteFileAtomically(path, bytes);
}

// The program path as one argument of a desktop entry's Exec key: quoted, with the characters
// that the key reserves escaped, then with the escapes that every string value takes.
bool QuoteExecArgument(const QString& path, QString& out) {
    QString quoted = "\"";
    for (QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false; // no way to write it in the key
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    out.clear();
    for (QChar c : quoted) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return true;
}

QByteArray MimePackage() {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                      "  <mime-type type=\"") +
           kDocumentType +
           "\">\n"
           "    <comment>" +
           QByteArray("Lumvik　数学 - 問題作成エディタ") +
           "</comment>\n"
           "    <glob pattern=\"*.qmd\"/>\n"
           "  </mime-type>\n"
           "  <mime-type type=\"" +
           kPrintXmlType +
           "\">\n"
           "    <comment>" +
           QByteArray("プリントファイル") +
           "</comment>\n"
           "    <sub-class-of type=\"application/xml\"/>\n"
           "    <glob pattern=\"*.qmp\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

QByteArray DesktopEntry(const QString& exec) {
    return QString::fromUtf8("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Lumvik　数学 - 問題作成エディタ\n"
                             "Exec=%1 %f\n"
                             "MimeType=%2;%3;\n"
                             "Terminal=false\n")
        .arg(exec, QString(kDocumentType), QString(kPrintXmlType))
        .toUtf8();
}

// The user's default applications: each of our types without a default, or already ours, gets
// ours; a type whose default is another application's stays with it.
bool ClaimDefaults(const QString& path, const QStringList& types) {
    QFile in(path);
    QList<QByteArray> lines;
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly)) return false;
        lines = in.readAll().split('\n');
        in.close();
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    }
    const QByteArray group = "[Default Applications]";
    int groupStart = -1, groupEnd = (int)lines.size();
    for (int i = 0; i < (int)lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (groupStart < 0 && line == group) {
            groupStart = i;
        } else if (groupStart >= 0 && line.startsWith('[')) {
            groupEnd = i;
            break;
        }
    }
    if (groupStart < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QByteArray());
        lines.append(group);
        groupStart = (int)lines.size() - 1;
        groupEnd = (int)lines.size();
    }
    // New entries go after the group's last entry, before the blank lines that end it.
    int insertAt = groupEnd;
    while (insertAt - 1 > groupStart && lines[insertAt - 1].trimmed().isEmpty()) --insertAt;
    bool changed = false;
    for (const QString& type : types) {
        const QByteArray key = type.toUtf8();
        int at = -1;
        QByteArray value;
        for (int i = groupStart + 1; i < groupEnd; ++i) {
            const int eq = lines[i].indexOf('=');
            if (eq > 0 && lines[i].left(eq).trimmed() == key) {
                at = i;
                value = lines[i].mid(eq + 1).trimmed();
                break;
            }
        }
        QByteArray first = value.split(';').first().trimmed();
        if (!first.isEmpty()) continue; // ours already, or another application's
        const QByteArray entry = key + "=" + kDesktopId + ";";
        if (at >= 0) {
            lines[at] = entry;
        } else {
            lines.insert(insertAt, entry);
            ++insertAt;
            ++groupEnd;
        }
        changed = true;
    }
    if (!changed) return true;
    return WriteFileAtomically(path, lines.join('\n') + '\n');
}

// Runs a refresh tool when it is installed; it gets a while, not for ever.
bool Refresh(const char* program, const QString& folder) {
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) return true;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(exe, {folder});
    if (!process.waitForStarted(kRefreshTimeoutMs)) return false;
    if (!process.waitForFinished(kRefreshTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

void RegisterFigureServer(const CString& programFolder) {
    RegisterServer(programFolder, kFigureServer);
}

void RegisterFormulaServer(const CString& programFolder) {
    RegisterServer(programFolder, kFormulaServer);
}

// The compatibility flag has no meaning for the desktop's registration: there is one form.
BOOL RegisterShellFileTypes(const CString& programPath, BOOL /*bCompat*/) {
    // The path is the file system's bytes; the desktop's files are UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString path = decoder(QByteArray(programPath.GetString(), programPath.GetLength()));
    if (decoder.hasError() || path.isEmpty() || !QDir::isAbsolutePath(path)) return FALSE;
    QString exec;
    if (!QuoteExecArgument(path, exec)) return FALSE;

    const QString data = XdgFolder("XDG_DATA_HOME", ".local/share");
    const QString config = XdgFolder("XDG_CONFIG_HOME", ".config");
    const QString mimeFolder = data + "/mime";
    const QString applications = data + "/applications";
    bool newTypes = false, newEntry = false;
    if (!UpdateFile(mimeFolder + "/packages/" + kMimePackage, MimePackage(), &newTypes)) return FALSE;
    if (!UpdateFile(applications + "/" + kDesktopId, DesktopEntry(exec), &newEntry)) return FALSE;
    if (!ClaimDefaults(config + "/mimeapps.list", {kDocumentType, kPrintXmlType})) return FALSE;
    // The desktop's caches are rebuilt only when what they are made from changed (or they are
    // missing): the tools take longer than the rest of a start-up.
    bool refreshed = true;
    if (newTypes || !QFile::exists(mimeFolder + "/mime.cache"))
        refreshed = Refresh("update-mime-database", mimeFolder);
    if (newEntry || !QFile::exists(applications + "/mimeinfo.cache"))
        refreshed = Refresh("update-desktop-database", applications) && refreshed;
    return refreshed ? TRUE : FALSE;
}
