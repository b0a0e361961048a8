// What the tests and benchmarks that start a real server share: a folder of their own that holds
// the class registry, the server's class in it, and the check that every server has been reaped.
#pragma once
#include "platform/ole/OleClassRegistry.h"

#include <QDir>
#include <QString>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

// A path under the tests' temporary folder: QM_TEST_TMP, else the system's.
inline std::string TestTempPath(const QString& relative) {
    return (qEnvironmentVariable("QM_TEST_TMP", QDir::tempPath()) + "/" + relative).toStdString();
}

// Makes the folder, empty, and points the class registry (and, asked to, the settings) into it.
inline void UseOleFolder(const std::string& dir, bool settingsToo = false) {
    QDir(QString::fromStdString(dir)).removeRecursively();
    QDir().mkpath(QString::fromStdString(dir));
    setenv("QM_OLE_CLASSES", (dir + "/classes.json").c_str(), 1);
    if (settingsToo) setenv("QM_REGISTRY_FILE", (dir + "/registry").c_str(), 1);
}

// Registers the server program as the class, in the class registry QM_OLE_CLASSES names.
inline BOOL RegisterServerClass(const CLSID& clsid, const char* progId, const char* userType,
                                const char* server, const char* extension, DWORD miscStatus,
                                CString* pError) {
    COleClassInfo cls;
    cls.clsid = clsid;
    cls.strProgID = progId;
    cls.strUserType = userType;
    cls.strServerPath = server;
    cls.strExtension = extension;
    cls.dwMiscStatus = miscStatus;
    return COleClassRegistry::Register(cls, pError);
}

// No child of this process is left unreaped.
inline bool NoServerLeft() {
    int status;
    return waitpid(-1, &status, WNOHANG) <= 0;
}
