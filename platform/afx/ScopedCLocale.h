// Switches the calling thread to the C locale for the guard's lifetime, so that numbers are
// formatted and parsed the same whatever locale the program runs in.
#pragma once
#include <locale.h>

class CScopedCLocale {
public:
    CScopedCLocale();
    ~CScopedCLocale();
    CScopedCLocale(const CScopedCLocale&) = delete;
    CScopedCLocale& operator=(const CScopedCLocale&) = delete;

private:
    locale_t m_old;
};
