// The program ulmarc: starts one plain question search. It makes the application the search
// runs in, loads the search library from its own folder, runs the search and frees the library,
// so every search starts from a fresh load.
#include "question_search/ReSearchApi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace {

enum { kExitOk = 0, kExitNoLibrary = 1 };

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Never a bare name: the system's search path must not pick the library.
    const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(SEARCH_LIBRARY_FILE);
    // Kept mapped after it is freed: Qt holds objects of the library's classes (its windows'
    // helpers) until the application ends. Every run starts clean all the same.
    void* hLibrary = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!hLibrary) return kExitNoLibrary;
    auto pfnSearch = reinterpret_cast<research::SEARCH_PROC20>(dlsym(hLibrary, SEARCH_ENTRY_V20));
    if (!pfnSearch) {
        dlclose(hLibrary);
        return kExitNoLibrary;
    }
    pfnSearch(nullptr, nullptr);
    dlclose(hLibrary);
    return kExitOk;
}
