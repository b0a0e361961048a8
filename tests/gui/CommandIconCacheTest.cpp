// The command pictures kept between runs in the user's cache folder: a kept picture is the one
// drawing makes, and a damaged or stale file is drawn again and replaced.
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <gtest/gtest.h>

#include "gui/CommandIconCache.h"
#include "gui/CommandIcons.h"
#include "gui/FormulaTemplates.h"
#include "model/draw/DefaultFonts.h"
#include "tests/platform/gdi/TemporaryCacheFolder.h"

namespace {

// A picture of each drawer, at the sizes the bars ask for.
struct Case {
    CommandPictureKind kind;
    UINT id;
    int w, h;
};
const Case kCases[] = {
    {COMMAND_PICTURE_OWN, 57600, 16, 15},    {COMMAND_PICTURE_OWN, 379, 16, 16},
    {COMMAND_PICTURE_TEMPLATE, 159, 24, 23}, {COMMAND_PICTURE_TEMPLATE, 235, 24, 23},
    {COMMAND_PICTURE_HOVER, 453, 90, 22},    {COMMAND_PICTURE_HOVER, 364, 50, 22},
};

QImage Draw(const Case& c) {
    switch (c.kind) {
    case COMMAND_PICTURE_OWN:
        return DrawCommandIcon(c.id, c.w, c.h);
    case COMMAND_PICTURE_TEMPLATE:
        return RenderFormulaTemplate(c.id, c.w, c.h);
    default:
        return DrawHoverButtonBitmap(c.id, c.w, c.h);
    }
}

class CommandPictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ForgetCommandPictures();
    }
    void TearDown() override { ForgetCommandPictures(); }
    // Every case as a fresh process sees it with the cache folder as it is; how many were drawn.
    int FreshRun() {
        ForgetCommandPictures();
        int drawn = 0;
        for (const Case& c : kCases) {
            const QImage kept = CachedCommandPicture(c.kind, c.id, c.w, c.h, [&] {
                ++drawn;
                return Draw(c);
            });
            const QImage made = Draw(c);
            EXPECT_EQ(kept.format(), made.format()) << c.id;
            EXPECT_TRUE(kept == made) << c.id;
        }
        SaveCommandPictures();
        return drawn;
    }
    QByteArray FileBytes() {
        QFile f(CommandPictureCacheFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Overwrite(const QByteArray& bytes) {
        QFile f(CommandPictureCacheFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    TemporaryCacheFolder m_dir;
};

TEST_F(CommandPictures, AFreshRunDrawsAndALaterOneReadsTheSamePictures) {
    const int count = (int)(sizeof kCases / sizeof kCases[0]);
    EXPECT_EQ(FreshRun(), count);
    ASSERT_FALSE(FileBytes().isEmpty());
    EXPECT_EQ(FreshRun(), 0);
    // What the bars ask for goes through the same pictures.
    ForgetCommandPictures();
    EXPECT_TRUE(CommandIconImage(57600, 16, 15, false) == DrawCommandIcon(57600, 16, 15));
    EXPECT_TRUE(CommandIconImage(32839, 24, 23) == RenderFormulaTemplate(159, 24, 23));
    EXPECT_TRUE(HoverButtonPicture(453, 90, 22) == DrawHoverButtonBitmap(453, 90, 22));
}

TEST_F(CommandPictures, ADamagedOrStaleFileIsDrawnAgainAndReplaced) {
    const int count = (int)(sizeof kCases / sizeof kCases[0]);
    FreshRun();
    const QByteArray good = FileBytes();
    QByteArray stale; // well formed, but made for another build and other fonts
    {
        QDataStream out(&stale, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << QByteArray("qm-command-pictures 1\nanother build\n") << (quint32)0;
    }
    QByteArray padded = good;
    padded.append('x');
    const QByteArray cases[] = {good.left(good.size() / 2), QByteArray("not a cache"), QByteArray(), stale,
                                padded};
    for (const QByteArray& bytes : cases) {
        Overwrite(bytes);
        EXPECT_EQ(FreshRun(), count) << bytes.size() << " bytes";
        EXPECT_EQ(FileBytes(), good) << bytes.size() << " bytes";
    }
}

TEST_F(CommandPictures, OtherDefaultFontsDrawTheTemplatesAgain) {
    FreshRun();
    const CDefaultFonts saved = g_DefaultFonts;
    LOGFONTA lf;
    GetMathFont(&lf);
    lf.lfItalic = !lf.lfItalic;
    SetMathFont(&lf);
    int drawn = 0;
    const QImage picture = CachedCommandPicture(COMMAND_PICTURE_TEMPLATE, 159, 24, 23, [&] {
        ++drawn;
        return RenderFormulaTemplate(159, 24, 23);
    });
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(picture == RenderFormulaTemplate(159, 24, 23));
    g_DefaultFonts = saved;
}

} // namespace
