// One fuzz target: QM_FUZZ_TARGET(name) { ... } defines the function that takes one input. Built
// for libFuzzer (QM_FUZZ_LIBFUZZER) it is the program's LLVMFuzzerTestOneInput; in the ordinary
// build it is registered under its name, so that the replay test runs every saved input through
// the very same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace qmfuzz {

typedef int (*TargetFn)(const uint8_t* data, size_t size);

inline std::map<std::string, TargetFn>& Targets() {
    static std::map<std::string, TargetFn> targets;
    return targets;
}

struct Registrar {
    Registrar(const char* name, TargetFn fn) { Targets()[name] = fn; }
};

// What every target needs before its first input: Qt without a display, the process's GDI
// resources and fonts warmed up (their caches live as long as the process), a scratch folder
// of its own. Idempotent.
void Init();
// A scratch folder for this process (created by Init).
const std::string& ScratchDir();
// Writes the bytes to the named file of the scratch folder; its path, empty when it failed.
std::string WriteScratch(const char* name, const uint8_t* data, size_t size);
// The names in a folder (not below it); empty when it cannot be read.
std::set<std::string> Listing(const std::string& dir);
// The bytes read as UTF-8 (broken sequences become U+FFFD), as XML text reaches the DOM.
std::u16string TextOf(const uint8_t* data, size_t size);

} // namespace qmfuzz

#ifdef QM_FUZZ_LIBFUZZER
#define QM_FUZZ_REGISTER(name)                                                                               \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                                     \
        qmfuzz::Init();                                                                                      \
        return 0;                                                                                            \
    }                                                                                                        \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                                \
        return QmFuzz_##name(data, size);                                                                    \
    }
#else
#define QM_FUZZ_REGISTER(name) static const qmfuzz::Registrar qmFuzzRegistrar_##name(#name, &QmFuzz_##name);
#endif

#define QM_FUZZ_TARGET(name)                                                                                 \
    static int QmFuzz_##name(const uint8_t* data, size_t size);                                              \
    QM_FUZZ_REGISTER(name)                                                                                   \
    static int QmFuzz_##name(const uint8_t* data, size_t size)
