/*
 * Switches the calling thread to the "C" locale for an object's lifetime, then restores the
 * previous one.
 */
#include "platform/afx/ScopedCLocale.h"

namespace {
locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}
} // namespace

CScopedCLocale::CScopedCLocale() : m_old((locale_t)0) {
    if (locale_t c = CLocale()) m_old = uselocale(c);
}

CScopedCLocale::~CScopedCLocale() {
    if (m_old) uselocale(m_old);
}
