#include "model/draw/FontList.h"

#include "platform/gdi/GdiApi.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {

// The two arrays of equal length, process-wide.
std::vector<LOGFONTA>& Fonts() {
    static std::vector<LOGFONTA> v;
    return v;
}
std::vector<NEWTEXTMETRICEXA>& Metrics() {
    static std::vector<NEWTEXTMETRICEXA> v;
    return v;
}

// Bumped whenever the list changes: a thread's last found face stands while it holds.
std::atomic<unsigned> g_listChanges{0};

// Face names are compared as byte strings, as the multibyte comparison of the system does for
// names of the same code page.
int CompareFace(const char* a, const char* b) {
    return std::strncmp(a, b, LF_FACESIZE);
}

} // namespace

void CFontList::Enumerate(HDC hdc) {
    if (!hdc) return;
    LOGFONTA lf{};
    lf.lfCharSet = SHIFTJIS_CHARSET;
    EnumFontFamiliesExA(hdc, &lf, &CFontList::EnumProc, 0, 0);
    lf.lfCharSet = ANSI_CHARSET;
    EnumFontFamiliesExA(hdc, &lf, &CFontList::EnumProc, 0, 0);
    Sort();
}

int CALLBACK CFontList::EnumProc(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD, LPARAM) {
    if (!lf || !tm) return 1;
    for (const LOGFONTA& f : Fonts())
        if (CompareFace(f.lfFaceName, lf->lfFaceName) == 0) return 1;
    LOGFONTA copy = *lf;
    copy.lfFaceName[LF_FACESIZE - 1] = 0;
    Fonts().push_back(copy);
    NEWTEXTMETRICEXA m;
    std::memcpy(&m, tm, sizeof m); // the enumeration hands the extended record
    Metrics().push_back(m);
    ++g_listChanges;
    return 1;
}

void CFontList::Sort() {
    auto& f = Fonts();
    auto& m = Metrics();
    for (size_t i = 0; i < f.size(); ++i)
        for (size_t j = i + 1; j < f.size(); ++j)
            if (CompareFace(f[i].lfFaceName, f[j].lfFaceName) > 0) {
                std::swap(f[i], f[j]);
                std::swap(m[i], m[j]);
            }
    ++g_listChanges;
}

int GetInstalledFontCount() {
    return (int)Fonts().size();
}

int GetInstalledFont(int index, LOGFONTA* lf) {
    if (index < 0 || index >= GetInstalledFontCount()) return -1;
    if (lf) *lf = Fonts()[index];
    return index;
}

int GetInstalledFontMetric(int index, NEWTEXTMETRICEXA* tm) {
    if (index < 0 || index >= GetInstalledFontCount()) return -1;
    if (tm) *tm = Metrics()[index];
    return index;
}

BOOL FindInstalledFont(const char* face, LOGFONTA* lf) {
    if (!face) return FALSE;
    // A load asks for the same few faces thousands of times: the last one found is tried first.
    thread_local unsigned lastChanges = ~0u;
    thread_local size_t lastIndex = 0;
    const std::vector<LOGFONTA>& fonts = Fonts();
    const unsigned changes = g_listChanges.load(std::memory_order_relaxed);
    if (lastChanges == changes && lastIndex < fonts.size() && CompareFace(fonts[lastIndex].lfFaceName, face) == 0) {
        if (lf) *lf = fonts[lastIndex];
        return TRUE;
    }
    for (size_t i = 0; i < fonts.size(); ++i)
        if (CompareFace(fonts[i].lfFaceName, face) == 0) {
            lastChanges = changes;
            lastIndex = i;
            if (lf) *lf = fonts[i];
            return TRUE;
        }
    return FALSE;
}

BOOL ApplyFontFace(LOGFONTA* lf, const char* face) {
    LOGFONTA found;
    if (!lf || !FindInstalledFont(face, &found)) return FALSE;
    lf->lfCharSet = found.lfCharSet;
    lf->lfOutPrecision = found.lfOutPrecision;
    lf->lfClipPrecision = found.lfClipPrecision;
    lf->lfQuality = found.lfQuality;
    lf->lfPitchAndFamily = found.lfPitchAndFamily;
    std::memcpy(lf->lfFaceName, found.lfFaceName, LF_FACESIZE);
    return TRUE;
}
