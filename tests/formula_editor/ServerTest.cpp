// The program nessik as the server of embedded formulas, driven by a container's item: one
// process per object, the formula's data, size and picture, and the failures a container sees.
#include "tests/formula_editor/FormulaTestUtil.h"

#include "platform/gdi/DC.h"
#include "platform/ole/OleClassRegistry.h"
#include "platform/ole/OleClientItem.h"
#include "model/xml/ElementNodes.h"
#include "storage/PrintStorage.h"
#include "tests/platform/gdi/GdiTestUtil.h"
#include "tests/platform/ole/OleServerSetup.h"

#include <QDir>
#include <QImage>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

class NessikServer : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = TestTempPath(QString("server/") + info->name());
        UseOleFolder(m_dir);
        CString err;
        ASSERT_TRUE(RegisterServerClass(CLSID_NessikDocument, "Nessik.Document", "Orvane formula", QM_NESSIK,
                                        ".qmi", 32, &err))
            << err.GetString();
    }
    void TearDown() override {
        unsetenv("TMPDIR");
        unsetenv("QM_OLE_CLASSES");
        EXPECT_TRUE(NoServerLeft()); // every server has ended and been reaped
    }
    std::string Write(const char* name, const std::string& bytes) {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A ".qmi" as the sheet editor writes it (SaveMathFile): fraction, root and matrix.
    std::string SheetFormulaFile() {
        CNessikDoc doc;
        EXPECT_TRUE(
            LoadBytes(doc, FormulaText("", MathBlock("<mfrac><mi>a</mi><mn>2</mn></mfrac><msqrt><mi>x</mi>"
                                                     "</msqrt><mtable><mtr><mtd><mn>1</mn></mtd></mtr>"
                                                     "<mtr><mtd><mn>2</mn></mtd></mtr></mtable>"))));
        std::unique_ptr<CFoBlockContainerNode> box(new CFoBlockContainerNode);
        CWriteContext ctx;
        EXPECT_TRUE(doc.BuildElements(doc.GetFormulaRoot(), box.get(), &ctx));
        box->m_nWidth = 3000;
        box->m_nHeight = 1200;
        CPrintStorage storage;
        const std::string path = m_dir + "/sheet-formula.qmi";
        EXPECT_TRUE(storage.SaveMathFile(box.get(), path.c_str()));
        return path;
    }
    std::string m_dir;
};

std::string Native(const COleClientItem& item) {
    return std::string(item.GetNativeData().begin(), item.GetNativeData().end());
}

// The item's picture played into a white image of that size; saved as a PNG to look at.
RECT InkOf(COleClientItem& item, int w, int h, const char* png = nullptr) {
    ImageDC d(w, h);
    CDC dc;
    dc.Attach(d.dc);
    RECT r{0, 0, w, h};
    item.Draw(&dc, &r);
    dc.Detach();
    if (png) d.image().save(QString(QM_FORMULA_TEST_OUT) + "/" + png);
    return d.inkBox();
}

} // namespace

TEST_F(NessikServer, EachObjectIsAProcessOfItsOwnThatEndsWithItsClose) {
    COleClientItem first, second;
    ASSERT_TRUE(first.CreateNewItem(CLSID_NessikDocument)) << first.GetLastErrorText().GetString();
    ASSERT_TRUE(second.CreateNewItem(CLSID_NessikDocument)) << second.GetLastErrorText().GetString();
    EXPECT_TRUE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    EXPECT_NE(first.GetServerSocket(), second.GetServerSocket());
    // A new object holds one empty row.
    EXPECT_NE(Native(first).find("<fo:root"), std::string::npos);
    EXPECT_NE(Native(first).find("<math"), std::string::npos);
    CSize extent;
    ASSERT_TRUE(first.GetCachedExtent(&extent));
    EXPECT_GT(extent.cx, 50);
    EXPECT_GT(extent.cy, 50);
    // Asked again, it shows (there is no window yet, the answer is still done).
    EXPECT_TRUE(first.DoVerb(OLEIVERB_HIDE)) << first.GetLastErrorText().GetString();
    first.Close(OLECLOSE_NOSAVE);
    second.Close(OLECLOSE_SAVEIFDIRTY);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
}

TEST_F(NessikServer, AFormulaFileBecomesAnObjectWithItsSizeAndPicture) {
    COleClientItem item;
    const std::string file = SheetFormulaFile();
    ASSERT_TRUE(item.CreateFromFile(file.c_str())) << item.GetLastErrorText().GetString();
    EXPECT_FALSE(item.IsRunning()); // created from a file: loaded, answered and closed
    CSize extent;
    ASSERT_TRUE(item.GetCachedExtent(&extent));
    EXPECT_GT(extent.cx, 500);
    EXPECT_GT(extent.cy, 300);
    EXPECT_NE(Native(item).find("mfrac"), std::string::npos);
    EXPECT_EQ(Native(item).find("converted"), std::string::npos);
    ASSERT_FALSE(item.GetPresentationData().empty());
    // Drawn at its own size in pixels (96 dpi), the picture starts one pixel in.
    const int w = MulDiv(extent.cx, 96, 2540), h = MulDiv(extent.cy, 96, 2540);
    const RECT ink = InkOf(item, w, h);
    EXPECT_GE(ink.left, 1);
    EXPECT_GE(ink.top, 1);
    EXPECT_GT(ink.right, ink.left);
    InkOf(item, 4 * w, 4 * h, "nessik-presentation.png");

    // Its stored data loads and stores back equal.
    CNessikDoc doc;
    ASSERT_TRUE(LoadBytes(doc, Native(item)));
    EXPECT_EQ(StoreBytes(doc), Native(item));
}

TEST_F(NessikServer, DataThatIsNoFormulaIsRefusedWithTheParsersWords) {
    COleClientItem item;
    const std::string damaged = Write("damaged.qmi", FormulaText("", MathBlock("<mi>x</mi>")).substr(0, 150));
    EXPECT_FALSE(item.CreateFromFile(damaged.c_str()));
    EXPECT_EQ(item.GetLastStatus(), E_FAIL);
    EXPECT_NE(std::string(item.GetLastErrorText().GetString()).find("XML Parsing Error"), std::string::npos)
        << item.GetLastErrorText().GetString();
    EXPECT_TRUE(item.IsBlank());
}

// A server that cannot store the formula answers with an error; the container keeps the data.
TEST_F(NessikServer, AFailedStoreLeavesTheItemsDataAsItWas) {
    COleClientItem item;
    ASSERT_TRUE(item.CreateFromFile(SheetFormulaFile().c_str())) << item.GetLastErrorText().GetString();
    const std::vector<BYTE> before = item.GetNativeData();
    const std::string notAFolder = Write("not-a-folder", "x");
    setenv("TMPDIR", notAFolder.c_str(), 1);
    EXPECT_FALSE(item.SetExtent(CSize(9000, 3000)));
    EXPECT_EQ(item.GetLastStatus(), E_FAIL);
    EXPECT_EQ(item.GetNativeData(), before);
    EXPECT_FALSE(item.IsRunning());
}
