// The user's cache folder ($XDG_CACHE_HOME) moved to a temporary folder for a test's life, so that
// what a test keeps there never meets the user's own.
#pragma once
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

class TemporaryCacheFolder {
public:
    TemporaryCacheFolder() {
        const char* old = std::getenv("XDG_CACHE_HOME");
        m_hadOld = old != nullptr;
        if (old) m_old = old;
        if (m_dir.isValid()) setenv("XDG_CACHE_HOME", m_dir.path().toLocal8Bit().constData(), 1);
    }
    ~TemporaryCacheFolder() {
        if (m_hadOld)
            setenv("XDG_CACHE_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    TemporaryCacheFolder(const TemporaryCacheFolder&) = delete;
    TemporaryCacheFolder& operator=(const TemporaryCacheFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_hadOld = false;
    std::string m_old;
};
