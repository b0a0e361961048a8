// Pictures of the updater's message boxes as the desktop shows them: the confirmation, each
// error, and the ends 111, 113 and 115. A run records its boxes; each is then shown through the
// real services and taken.
#include "tests/updater/TelbrinRunTestUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

using namespace updatertest;

namespace {

constexpr int kCaptionHeight = 24;

void Screenshot(const CBox& box, const std::string& name) {
    const std::string path = "telbrin_" + name + ".png";
    bool saved = false;
    QTimer::singleShot(0, [&]() {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        // The box with a strip for its caption, which a grab of the widget leaves out.
        const QPixmap body = shown->grab();
        QImage image(body.width(), body.height() + kCaptionHeight, QImage::Format_RGB32);
        image.fill(QColor(0xD8, 0xD8, 0xD8));
        QPainter painter(&image);
        painter.drawText(QRect(8, 0, body.width() - 16, kCaptionHeight), Qt::AlignVCenter | Qt::AlignLeft,
                         shown->windowTitle());
        painter.drawPixmap(0, kCaptionHeight, body);
        painter.end();
        saved = image.save(QString::fromStdString(path));
        shown->buttons().front()->click();
    });
    AfxGetQtUiServices()->MessageBox(nullptr, box.text, box.caption, box.nType);
    EXPECT_TRUE(saved) << path;
}

} // namespace

TEST_F(CTelbrinRunTest, ScreenshotsOfEveryMessage) {
    CScratchTree tree(FreshFolder());
    // A figure editor at 1.20: the confirmation and 111.
    tree.Install({"2.10.0000", "1.30.0000", "1.20.0000", "2, 10, 0, 0", "2, 10, 0, 0"});
    CScriptedUiServices applied;
    RunTelbrin({}, applied);
    ASSERT_EQ(Boxes(applied).size(), 2u);
    Screenshot(Boxes(applied)[0], "confirm");
    Screenshot(Boxes(applied)[1], "111_applied");
    // Everything newest: 115.
    CScratchTree newestTree(FreshFolder("newest"));
    newestTree.Install(kCurrent);
    CScriptedUiServices newest;
    RunTelbrin({}, newest);
    ASSERT_EQ(Boxes(newest).size(), 2u);
    Screenshot(Boxes(newest)[1], "115_up_to_date");
    // Every error, then 113.
    CScriptedUiServices errors;
    AfxSetUiServices(&errors);
    for (int code = 0; code < kPatchErrorCount; ++code) theApp().ShowPatchError(code);
    theApp().ShowResult(kPatchInterrupted);
    AfxSetUiServices(nullptr);
    ASSERT_EQ(Boxes(errors).size(), (size_t)kPatchErrorCount + 1);
    for (int code = 0; code < kPatchErrorCount; ++code)
        Screenshot(Boxes(errors)[code], "error_" + std::to_string(code));
    Screenshot(Boxes(errors)[kPatchErrorCount], "113_interrupted");
}
