#include "platform/win/OpenedLibrary.h"

#include <cerrno>
#include <dlfcn.h>
#include <map>
#include <string>

namespace {

// Each library's handle, null when it could not be opened; its own dependencies come with it, and
// the handle finds their functions too.
void* Handle(const char* soname) {
    static std::map<std::string, void*> handles;
    auto it = handles.find(soname);
    if (it == handles.end()) it = handles.emplace(soname, dlopen(soname, RTLD_NOW | RTLD_LOCAL)).first;
    return it->second;
}

} // namespace

bool OpenedLibraryLoaded(const char* soname) {
    if (Handle(soname)) return true;
    errno = ELIBACC;
    return false;
}

void* OpenedLibraryCall(const char* soname, const char* name) {
    void* lib = Handle(soname);
    return lib ? dlsym(lib, name) : nullptr;
}
