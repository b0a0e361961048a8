/*
 * Holds what the fuzz targets share: one-time setup, a scratch directory for inputs that must be
 * files, and conversion of raw bytes to text. Init comes first, because it creates the drawing
 * resources and the directory whose path ScratchDir and WriteScratch use. The directory is removed
 * at normal process exit.
 */
#include "tests/fuzz/FuzzTarget.h"

#include "model/draw/GdiResourceSet.h"
#include "model/edit/EditChar.h"
#if QM_MODEL_FIGURE
#include "model/textparts/EditCyukai.h"
#else
#include "model/sheet/EditSentence.h"
#endif
#include "tests/fuzz/FuzzModel.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace qmfuzz {

namespace {
std::string g_scratch;

// One node measured and drawn, so that the font libraries fill their caches before any input.
void WarmUp() {
#if QM_MODEL_FIGURE
    CEditCyukai para;
#else
    CEditSentence para;
#endif
    for (const char16_t* p = u"あa1"; *p; ++p) para.AppendChild(new CEditChar((WCHAR)*p));
    para.AppendChild(new CEditCR);
    ExerciseNode(&para);
}

void RemoveScratch() {
    std::error_code ec;
    if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ec);
}
} // namespace

void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    // The final 0 keeps a platform the caller has already chosen. It is set before the drawing
    // resources are created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CreateGdiResources();
    WarmUp();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qm-fuzz-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and the cleanup is
    // registered only once the directory exists.
    if (mkdtemp(&pattern[0])) {
        g_scratch = pattern;
        std::atexit(RemoveScratch);
    }
}

const std::string& ScratchDir() {
    return g_scratch;
}

std::string WriteScratch(const char* name, const uint8_t* data, size_t size) {
    const std::string path = g_scratch + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return std::string();
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // fclose runs first so the file is closed even after a short write, and its result counts
    // because buffered data may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok ? path : std::string();
}

std::set<std::string> Listing(const std::string& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        names.insert(e.path().filename().string());
    return names;
}

// Decodes UTF-8 to UTF-16. A byte that starts no valid sequence becomes one U+FFFD and decoding
// resumes at the next byte, so input of any kind gives a result. E3 81 82 gives 0x3000 + 0x40 + 2
// = U+3042.
std::u16string TextOf(const uint8_t* data, size_t size) {
    std::u16string out;
    out.reserve(size);
    for (size_t i = 0; i < size;) {
        const uint8_t b = data[i];
        const int extra = b < 0x80             ? 0
                          : (b & 0xE0) == 0xC0 ? 1
                          : (b & 0xF0) == 0xE0 ? 2
                          : (b & 0xF8) == 0xF0 ? 3
                                               : -1;
        uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + extra < size;
        for (int k = 1; ok && k <= extra; ++k) {
            if ((data[i + k] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (data[i + k] & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += (size_t)extra + 1;
        if (cp >= 0x10000) {
            // U+1F600 becomes 0xF600 here, which splits into D83D and DE00.
            cp -= 0x10000;
            out += (char16_t)(0xD800 + (cp >> 10));
            out += (char16_t)(0xDC00 + (cp & 0x3FF));
        } else {
            out += (char16_t)cp;
        }
    }
    return out;
}

} // namespace qmfuzz
