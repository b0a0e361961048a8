// What the search's tests share: a Qt application, a test folder with its own registry, an
// installation (registry values, the two question databases) made in it, the drives of the test
// alone, and pictures written into the test's build folder.
#pragma once
#include "tests/platform/afxwin/AfxTestUtil.h"
#include "tests/platform/db/DbTestUtil.h"

#include "platform/afxwin/Resources.h"
#include "platform/db/Ado.h"
#include "platform/gdi/Gdi.h"
#include "platform/registry/Registry.h"
#include "platform/win/Files.h"
#include "question_search/data/MdbController.h"
#include "question_search/data/PathManager.h"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace searchtest {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char arg0[] = "test_question_search";
        static char* argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
};
inline ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

inline const char kPassword[] = "20240117";
inline const char kProductPath[] = "Software\\Orvane Pellomark\\Ulmarc\\Path";
inline const char kProductDatabase[] = "Software\\Orvane Pellomark\\Ulmarc\\Database";

inline void SetValue(HKEY hive, const char* key, const char* name, const std::string& value) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExA(hive, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             (DWORD)value.size() + 1),
              ERROR_SUCCESS);
    RegCloseKey(h);
}

class SearchTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        // Only the test's own drives: no mount of the machine counts.
        std::ofstream(Tmp("mounts")) << "/dev/sda1 / ext4 rw 0 0\n";
        SetDriveMountTable(Tmp("mounts").c_str());
        unsetenv("QM_CD_ROOTS");
        std::filesystem::create_directories(Tmp("temp"));
        ui.m_strTempFolder = (Tmp("temp") + "/").c_str();
        AdoSetTrace([this](const CAdoTraceEvent& e) { m_events.push_back(e); });
    }
    void TearDown() override {
        CMdbController::ReleaseInstance();
        CPathManager::ReleaseInstance();
        AdoSetTrace(nullptr);
        SetDriveMountTable(nullptr);
        unsetenv("QM_CD_ROOTS");
        AfxTest::TearDown();
    }

    // The registry values of an installation and its folders, the key database in place.
    void Install(bool withDatabases = true) {
        for (const char* folder : {"inst", "editor", "mdb", "mdb/IMAGE"})
            std::filesystem::create_directories(Tmp(folder));
        SetValue(HKEY_LOCAL_MACHINE, kProductPath, "InstPath", Tmp("inst") + "/");
#ifdef QM_TOLVAPV_FOLDER
        // The preview library in the installation folder, as the installer puts it there.
        std::error_code ignored;
        std::filesystem::create_symlink(std::string(QM_TOLVAPV_FOLDER) + "/libtolvapv.so",
                                        Tmp("inst/libtolvapv.so"), ignored);
#endif
        SetValue(HKEY_LOCAL_MACHINE, kProductPath, "EditPath", Tmp("editor"));
        SetValue(HKEY_LOCAL_MACHINE, kProductPath, "MdbPath", Tmp("mdb"));
        SetValue(HKEY_LOCAL_MACHINE, kProductDatabase, "Password", kPassword);
        if (withDatabases) {
            std::filesystem::remove(Tmp("mdb/UlmarcKEY.mdb"));
            std::filesystem::remove(Tmp("mdb/UlmarcDAT.mdb"));
            WriteKeyDatabase(Tmp("mdb/UlmarcKEY.mdb"));
            WriteDataDatabase(Tmp("mdb/UlmarcDAT.mdb"), "installed");
        }
    }

    static void WriteKeyDatabase(const std::string& path, const std::string& key = kPassword) {
        std::string error;
        ASSERT_TRUE(
            dbtest::WriteDatabase(path, key,
                                  std::string(dbtest::KeyTables()) +
                                      "INSERT INTO M05 VALUES (12, 'データCD 12');"
                                      "INSERT INTO M10 VALUES (12, '数学Ⅰ');"
                                      "INSERT INTO M10 VALUES (190, '数学 分野別');"
                                      "INSERT INTO M20 VALUES (12, 1, 0, 0, 0, 0, '第1章 数と式');"
                                      "INSERT INTO M20 VALUES (12, 1, 2, 3, 4, 70000, '深い項目');"
                                      "INSERT INTO M30 VALUES (12, 1, 2, 0, 0, 0, 5, 99980123, 0,"
                                      " '整式の加法', 3, 1, 12);"
                                      "INSERT INTO M40 VALUES (7, 0, 'dai40', NULL, 'kai40', 'setsu40',"
                                      " 'sdai40', 'sran40', 'skai40', 'ssetsu40');",
                                  &error))
            << error;
    }
    static void WriteDataDatabase(const std::string& path, const std::string& where,
                                  const std::string& key = kPassword) {
        std::string error;
        ASSERT_TRUE(dbtest::WriteDatabase(path, key,
                                          std::string(dbtest::DataTables()) +
                                              "INSERT INTO M50 VALUES (7, 0, 'dai " + where +
                                              "', 'ran', 'kai', 'setsu', 's1', 's2', 's3', 's4');",
                                          &error))
            << error;
    }

    // The demo bank as its setup program leads the search to it, with the program folder in the
    // test and the bank's data CD in the drive.
    void InstallDemoBank(const char* setupProgram, const char* bankFolder) {
        std::filesystem::create_directories(Tmp("inst"));
        const std::string setup =
            std::string(setupProgram) + " --program-folder " + Tmp("inst") + " >/dev/null";
        ASSERT_EQ(std::system(setup.c_str()), 0);
        setenv("QM_CD_ROOTS", (std::string(bankFolder) + "/cd").c_str(), 1);
#ifdef QM_TOLVAPV_FOLDER
        std::error_code ignored;
        std::filesystem::create_symlink(std::string(QM_TOLVAPV_FOLDER) + "/libtolvapv.so",
                                        Tmp("inst/libtolvapv.so"), ignored);
#endif
    }

    // A data CD in a folder of the test: its marker, its data database and image folder.
    std::string MakeCd(const char* name, int number, const std::string& firstLine = "DATA\\\r\n") {
        const std::string root = Tmp(name) + "/";
        std::filesystem::create_directories(root + "DATA/IMAGE");
        char marker[32];
        std::snprintf(marker, sizeof marker, "VOLMARK8.%03d", number);
        std::ofstream(root + marker, std::ios::binary) << firstLine << "second line\r\n";
        WriteDataDatabase(root + "DATA/UlmarcDAT.mdb", "cd");
        return root;
    }

    std::vector<std::string> Statements() const {
        std::vector<std::string> s;
        for (const CAdoTraceEvent& e : m_events)
            if (e.kind == CAdoTraceEvent::Statement)
                s.push_back(std::string(e.dataSource) + ": " + e.statement.GetString());
        return s;
    }
    int Opened() const {
        int n = 0;
        for (const CAdoTraceEvent& e : m_events) n += e.kind == CAdoTraceEvent::FileOpened;
        return n;
    }

    // A picture of the window in the test's build folder.
    static std::string Screenshot(CWnd& window, const char* name) {
        const std::string path = std::string(name) + ".png";
        EXPECT_TRUE(AfxSaveWindowImage(&window, path.c_str())) << path;
        return path;
    }
    static void Settle(CWnd& window) {
        if (QWidget* w = window.GetWidget()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        QApplication::processEvents();
        AfxPumpMessages();
    }
    static void Click(CWnd& dlg, int id) {
        CWnd* w = dlg.GetDlgItem(id);
        ASSERT_TRUE(w && w->GetWidget()) << id;
        QTest::mouseClick(w->GetWidget(), Qt::LeftButton);
    }

    std::vector<CAdoTraceEvent> m_events;
};

// The resolved path of a file, as the data objects name it.
inline std::string Real(const std::string& path) {
    std::error_code ec;
    return std::filesystem::canonical(path, ec).string();
}

// The bytes of a UTF-16LE file with its byte-order mark, as the caller writes the search
// information.
inline std::string Utf16File(const char* text) {
    std::string bytes("\xff\xfe", 2);
    for (QChar c : QString::fromUtf8(text)) {
        bytes += (char)(c.unicode() & 0xff);
        bytes += (char)(c.unicode() >> 8);
    }
    return bytes;
}

// A bitmap's pixels (32-bit, top row first); null for no bitmap.
inline QImage ImageOf(HBITMAP h) {
    BITMAP bm{};
    if (!h || !GetObject(h, sizeof bm, &bm)) return QImage();
    QImage image(bm.bmWidth, bm.bmHeight, QImage::Format_RGB32);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    GetDIBits(dc, h, 0, (UINT)bm.bmHeight, image.bits(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    return image;
}

// The dark pixels of a part of a picture: its ink.
inline int Ink(const QImage& image, const QRect& area) {
    int n = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

} // namespace searchtest
