#include "platform/cabinet/GcabCalls.h"

#include <cerrno>
#include <dlfcn.h>

#ifndef QM_LIBGCAB_SONAME
#define QM_LIBGCAB_SONAME "libgcab-1.0.so.0"
#endif

namespace {

void* Library() {
    // Its own dependencies (GIO, GObject) come with it, and its handle finds their calls too.
    static void* const lib = dlopen(QM_LIBGCAB_SONAME, RTLD_NOW | RTLD_LOCAL);
    return lib;
}

} // namespace

bool GcabLoaded() {
    if (Library()) return true;
    errno = ELIBACC;
    return false;
}

void* GcabCall(const char* name) {
    void* lib = Library();
    return lib ? dlsym(lib, name) : nullptr;
}
