/*
 * Loads the SQLCipher library on the first call of SqlCipher() and hands out a table of its
 * functions. A static object does the work in its constructor: it opens the library, fills the
 * table name by name and keeps an error text if either step fails. That outcome lasts for the
 * process, so a failed load is not tried again, and callers must be ready for a null table.
 */
#include "platform/db/SqlCipher.h"

#include <dlfcn.h>

namespace {

const char kLibrary[] = "libsqlcipher.so.0";

// The sanitizers refuse libraries that bind deep; their builds hold no second SQLite anyway.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDeepBind = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Asked in a nested #if because a compiler without __has_feature could not parse the call in the
// outer condition.
constexpr int kDeepBind = 0;
#else
constexpr int kDeepBind = RTLD_DEEPBIND;
#endif
#else
constexpr int kDeepBind = RTLD_DEEPBIND;
#endif

template <class F> bool Bind(void* library, const char* name, F* slot) {
    *slot = reinterpret_cast<F>(::dlsym(library, name));
    return *slot != nullptr;
}

struct CLoaded {
    CSqlCipherApi api{};
    CString error;
    bool ok = false;

    CLoaded() {
        // RTLD_NOW makes an unresolved function fail here rather than in a later call; RTLD_LOCAL
        // keeps the library's names out of other libraries' lookups.
        void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL | kDeepBind);
        if (!library) {
            const char* why = ::dlerror();
            error = CString("The database library ") + kLibrary + " cannot be loaded" + (why ? ": " : ".") +
                    (why ? why : "");
            return;
        }
        // The chain stops at the first missing name; the table is then partly filled, and ok stays
        // false so that it is not handed out.
        ok = Bind(library, "sqlite3_open_v2", &api.open_v2) && Bind(library, "sqlite3_close", &api.close) &&
             Bind(library, "sqlite3_key", &api.key) && Bind(library, "sqlite3_errmsg", &api.errmsg) &&
             Bind(library, "sqlite3_prepare_v2", &api.prepare_v2) &&
             Bind(library, "sqlite3_step", &api.step) && Bind(library, "sqlite3_finalize", &api.finalize) &&
             Bind(library, "sqlite3_bind_text", &api.bind_text) &&
             Bind(library, "sqlite3_column_count", &api.column_count) &&
             Bind(library, "sqlite3_column_name", &api.column_name) &&
             Bind(library, "sqlite3_column_type", &api.column_type) &&
             Bind(library, "sqlite3_column_int64", &api.column_int64) &&
             Bind(library, "sqlite3_column_double", &api.column_double) &&
             Bind(library, "sqlite3_column_text", &api.column_text) &&
             Bind(library, "sqlite3_column_bytes", &api.column_bytes) &&
             Bind(library, "sqlite3_exec", &api.exec) && Bind(library, "sqlite3_libversion", &api.libversion);
        // The library stays loaded for the life of the process.
        if (!ok) error = CString("The database library ") + kLibrary + " lacks the encryption calls.";
    }
};

} // namespace

const CSqlCipherApi* SqlCipher(CString* pError) {
    static const CLoaded loaded;
    if (!loaded.ok && pError) *pError = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}
