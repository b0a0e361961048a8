// The installed faces kept between runs in the user's cache folder.
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiApi.h"
#include "tests/platform/gdi/TemporaryCacheFolder.h"

#include <string>
#include <vector>

namespace {

// Every record the enumeration hands out, as bytes.
std::string Enumerated() {
    std::string all;
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(
        GetDC(nullptr), &lf,
        [](const LOGFONTA* f, const TEXTMETRICA* tm, DWORD type, LPARAM p) -> int {
            auto* out = reinterpret_cast<std::string*>(p);
            out->append(reinterpret_cast<const char*>(f), sizeof(ENUMLOGFONTEXA));
            out->append(reinterpret_cast<const char*>(tm), sizeof(NEWTEXTMETRICEXA));
            out->append(reinterpret_cast<const char*>(&type), sizeof type);
            return 1;
        },
        reinterpret_cast<LPARAM>(&all), 0);
    return all;
}

class FontCache : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ForgetFontFaces();
    }
    void TearDown() override { ForgetFontFaces(); }
    // What a fresh process enumerates with the cache folder as it is.
    std::string Fresh() {
        ForgetFontFaces();
        return Enumerated();
    }
    static void Overwrite(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    TemporaryCacheFolder m_dir;
};

TEST_F(FontCache, AFreshRunMeasuresAndALaterOneReadsTheSameFaces) {
    const QString path = FontFaceCacheFile();
    ASSERT_TRUE(path.startsWith(m_dir.path()));
    EXPECT_FALSE(QFileInfo::exists(path));
    const std::string measured = Enumerated();
    ASSERT_FALSE(measured.empty());
    ASSERT_TRUE(QFileInfo::exists(path));
    // The process keeps what it enumerated; a later process reads it back record for record.
    EXPECT_EQ(Enumerated(), measured);
    const QDateTime written = QFileInfo(path).lastModified();
    EXPECT_EQ(Fresh(), measured);
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
}

TEST_F(FontCache, ADamagedOrStaleCacheIsMeasuredAgainAndReplaced) {
    const QString path = FontFaceCacheFile();
    const std::string measured = Enumerated();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();

    QByteArray stale; // well formed, but made for other fonts: no face at all
    {
        QDataStream out(&stale, QIODevice::WriteOnly);
        out << QByteArray("qm-font-faces 1\nother fonts\n") << (quint32)0;
    }
    QByteArray padded = good;
    padded.append('x');
    const QByteArray cases[] = {good.left(good.size() / 2), QByteArray("not a cache"), QByteArray(), stale,
                                padded};
    for (const QByteArray& bytes : cases) {
        Overwrite(path, bytes);
        EXPECT_EQ(Fresh(), measured) << bytes.size() << " bytes";
        QFile again(path);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), good);
    }
}

} // namespace
