// System libraries that only some runs need (cabinets, compound files, zip packages), opened at
// their first call instead of linked: a program's start then neither loads them nor binds their
// symbols. `<LIB>_CALL(name)` macros built on OpenedLibraryCall route a call by its own name and
// type (the library's header declares it; the call goes through the opened library).
#pragma once

// The library of that name (its SONAME), opened once for the life of the process; false, with
// errno ELIBACC, when it cannot be.
bool OpenedLibraryLoaded(const char* soname);
// The library's function of that name; null when the library or the function is missing.
void* OpenedLibraryCall(const char* soname, const char* name);

#define QM_OPENED_CALL(soname, name) (*reinterpret_cast<decltype(&::name)>(OpenedLibraryCall(soname, #name)))
