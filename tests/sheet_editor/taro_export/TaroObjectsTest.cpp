// What the Ichitaro writer cannot type: formulas and kunten runs inserted as objects from their
// temporary files, pictures as frames from temporary JPEG files scaled to their size on the
// sheet, and embedded objects through the clipboard.
#include "model/edit/EditObject.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/sheet/EditSentence.h"
#include "model/textparts/EditCyukai.h"
#include "model/textparts/EditFloat.h"
#include "model/textparts/EditKan.h"
#include "platform/afxwin/UiServices.h"
#include "platform/imaging/DibImage.h"
#include "platform/imaging/Imaging.h"
#include "platform/ole/OleClientItem.h"
#include "tests/sheet_editor/taro_export/TaroWriterTest.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cctype>
#include <fstream>
#include <iterator>

namespace {

using taroexport::Char;
using Lines = std::vector<std::string>;

class TaroObjectsTest : public taroexport::WriterTest {};

// A temporary file named in a call, read while it exists.
struct CPassedFile {
    std::string path, bytes;
};

CPassedFile ReadPassedFile(const VARIANT* arg) {
    CPassedFile f;
    f.path = RecordingUtf8(std::u16string(arg->bstrVal, SysStringLen(arg->bstrVal)));
    std::ifstream in(f.path, std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return f;
}

// The file's name: the prefix, upper case, the extension; and it is gone after the call.
void ExpectTemporaryName(const CPassedFile& f, const std::string& prefix, const std::string& extension) {
    const std::string name = f.path.substr(f.path.rfind('/') + 1);
    EXPECT_EQ(name.substr(0, 3), prefix);
    EXPECT_EQ(name.substr(name.size() - 4), extension);
    EXPECT_EQ(std::count_if(name.begin(), name.end(), ::islower), 0) << name;
    EXPECT_FALSE(std::ifstream(f.path).good()) << "deleted after its insertion";
}

CEditMath* Formula(WCHAR ch) {
    CEditMath* m = new CEditMath;
    m->AppendChild(new CEditMathChar(ch));
    m->AppendChild(new CEditMathCR);
    return m;
}

CEditKan* Kunten(const char16_t* text) {
    CEditKan* kan = new CEditKan;
    kan->BuildFrameFromText(text, FALSE, nullptr);
    return kan;
}

TEST_F(TaroObjectsTest, FormulasAndKuntenRunsBecomeObjectsFromTheirFiles) {
    std::vector<CPassedFile> files;
    taro.server.Watch("TaroLibrary.InsertOLEObject", [&](const std::vector<const VARIANT*>& args) {
        files.push_back(ReadPassedFile(args[1]));
    });
    std::unique_ptr<CEditSentence> p(new CEditSentence);
    CEditCyukai* answer = new CEditCyukai;
    CEditMath* inAnswer = Formula(u'y');
    answer->AppendChild(inAnswer);
    answer->AppendChild(new CEditCR);
    p->AppendChild(answer);
    // Two kunten blocks of one layout box with a line break between: one object, and the
    // block at the paragraph's end is followed by one return.
    CEditKan* first = Kunten(u"学");
    p->AppendChild(first);
    p->AppendChild(new CEditCR);
    p->AppendChild(Kunten(u"而"));
    p->AppendChild(new CEditCR);
    const Lines calls = Write(p.get());
    ASSERT_EQ(files.size(), 2u);
    ExpectTemporaryName(files[0], "QMI", ".QMI");
    ExpectTemporaryName(files[1], "QMH", ".QMH");
    for (const CPassedFile& f : files)
        EXPECT_EQ(f.bytes.rfind("<?xml version='1.0' encoding='Shift-JIS'?>", 0), 0u);
    // The formula in the answer is written as one, and its mode is its own again.
    EXPECT_NE(files[0].bytes.find("qmtype=\"cyukai\""), std::string::npos);
    EXPECT_EQ(inAnswer->m_nMode, 0);
    EXPECT_EQ(inAnswer->GetParent(), answer);
    EXPECT_EQ(first->GetParent(), p.get());
    EXPECT_EQ(Only(calls, {"TaroLibrary.InsertOLEObject", "TaroLibrary.InsertReturn"}),
              (Lines{"TaroLibrary.InsertOLEObject(I4:2, BSTR:\"" + files[0].path +
                         "\", I4:3, I4:0, I4:2, I4:1, I4:0, ERR, ERR, ERR)",
                     "TaroLibrary.InsertOLEObject(I4:2, BSTR:\"" + files[1].path +
                         "\", I4:3, I4:0, I4:0, I4:1, I4:0, ERR, ERR, ERR)",
                     "TaroLibrary.InsertReturn(I4:1, I4:1)"}));
    // A kunten editor that is not there loses the run only; its return still follows.
    taro.server.Raise("TaroLibrary.InsertOLEObject", "Pavrin.Document is not registered", 2);
    files.clear();
    const Lines lost = Write(p.get());
    EXPECT_EQ(files.size(), 2u);
    EXPECT_FALSE(std::ifstream(files[1].path).good());
    EXPECT_EQ(Only(lost, {"TaroLibrary.InsertReturn"}).size(), 1u);
}

class TaroPictureTest : public TaroObjectsTest {
public:
    // A picture of w x h pixels laid out as width x height (0.01 mm).
    CEditGraphic* Picture(int w, int h, int width, int height) {
        CEditGraphic* g = new CEditGraphic;
        if (w > 0 && h > 0) {
            QImage image(w, h, QImage::Format_RGB32);
            image.fill(qRgb(200, 40, 40));
            g->m_hImage = ImageToDib(image, 24);
        }
        g->m_nPixelWidth = w;
        g->m_nPixelHeight = h;
        g->m_Layout.nWidth = width;
        g->m_Layout.nHeight = height;
        return g;
    }
    Lines WritePicture(CEditGraphic* g, int indent = 0) {
        paragraph.reset(new CEditSentence);
        paragraph->AppendChild(g);
        paragraph->AppendChild(new CEditCR);
        const Lines calls = Write(paragraph.get(), TARO_WRITE_STATE{indent, 0, 1, 0});
        const auto end = std::find(calls.begin(), calls.end(), "TaroLibrary.InsertReturn(I4:1, I4:1)");
        return Lines(calls.begin(), end);
    }

    std::unique_ptr<CEditSentence> paragraph;
};

// The zoom shows the picture at its size on the sheet, by the screen's resolution on both axes.
TEST_F(TaroPictureTest, PicturesZoomToTheirSizeOnTheSheet) {
    std::vector<CPassedFile> files;
    taro.server.Watch("TaroLibrary.InsertPicture", [&](const std::vector<const VARIANT*>& args) {
        files.push_back(ReadPassedFile(args[0]));
    });
    struct Case {
        int dpi;
        const char* zoom;
    } cases[] = {{96, "TaroLibrary.ZoomFrame(I4:100, I4:100, I4:0)"},
                 {120, "TaroLibrary.ZoomFrame(I4:125, I4:125, I4:0)"}};
    long frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        dpi = c.dpi;
        files.clear();
        taro.cursor = CTaroFake::Place{1, 5, 7};
        const Lines calls = WritePicture(Picture(96, 48, 2540, 1270));
        ASSERT_EQ(files.size(), 1u);
        ExpectTemporaryName(files[0], "IMG", ".JPG");
        ++frame;
        EXPECT_EQ(calls, (Lines{"TaroLibrary.GetPage()", "TaroLibrary.GetRow()", "TaroLibrary.GetColumn()",
                                "TaroLibrary.InsertPicture(BSTR:\"" + files[0].path +
                                    "\", I4:0, I4:1, I4:1, I4:3, I4:0, I4:0, I4:1)",
                                "TaroLibrary.GetPage()",
                                "TaroLibrary.SelectFrameID(I4:" + std::to_string(frame) + ")",
                                "TaroLibrary.ZoomFrameMode(I4:1)", c.zoom, "TaroLibrary.CancelMode()",
                                "TaroLibrary.CancelSelectFrame()", "TaroLibrary.Jump(I4:1, I4:5, I4:7)"}));
        // A 24-bit JPEG of the picture's pixels.
        ASSERT_GE(files[0].bytes.size(), 2u);
        EXPECT_EQ((unsigned char)files[0].bytes[0], 0xFF);
        EXPECT_EQ((unsigned char)files[0].bytes[1], 0xD8);
        const QImage written =
            QImage::fromData(QByteArray(files[0].bytes.data(), (int)files[0].bytes.size()));
        EXPECT_EQ(written.size(), QSize(96, 48));
        EXPECT_EQ(written.depth(), 32) << "decoded as colour";
        EXPECT_FALSE(written.isGrayscale());
    }
}

TEST_F(TaroPictureTest, WhereTheCursorGoesAfterAPicture) {
    struct Case {
        const char* what;
        int w, h, indent;
        bool newPage;
        Lines tail; // from the second page read on
    } cases[] = {
        {"pushed to the next page",
         96,
         48,
         0,
         true,
         {"TaroLibrary.GetPage()", "TaroLibrary.SelectFrameID(I4:1)", "TaroLibrary.ZoomFrameMode(I4:1)",
          "TaroLibrary.ZoomFrame(I4:100, I4:100, I4:0)", "TaroLibrary.CancelMode()",
          "TaroLibrary.CancelSelectFrame()", "TaroLibrary.Jump(I4:2, I4:1, I4:1)"}},
        // A picture of no pixels divides by nothing: it keeps its size.
        {"no pixels across",
         0,
         48,
         0,
         false,
         {"TaroLibrary.GetPage()", "TaroLibrary.Jump(I4:1, I4:5, I4:7)"}},
        // The column from the indent: 742 (0.01 mm) is two full-width characters of 10.5 points.
        {"indented",
         96,
         48,
         742,
         false,
         {"TaroLibrary.GetPage()", "TaroLibrary.SelectFrameID(I4:1)", "TaroLibrary.ZoomFrameMode(I4:1)",
          "TaroLibrary.ZoomFrame(I4:100, I4:100, I4:0)", "TaroLibrary.CancelMode()",
          "TaroLibrary.CancelSelectFrame()", "TaroLibrary.Jump(I4:1, I4:5, I4:4)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTaroFake fresh;
        fresh.picturesTakeNewPage = c.newPage;
        fresh.cursor = CTaroFake::Place{1, 5, 7};
        lib.AttachDispatch(fresh.CreateLibrary());
        paragraph.reset(new CEditSentence);
        paragraph->AppendChild(Picture(c.w, c.h, 2540, 1270));
        paragraph->AppendChild(new CEditCR);
        CTaroWriter writer(storage);
        writer.SetScreenDpi(96);
        CWriteContext ctx;
        writer.WriteIchitaroContainer(paragraph.get(), lib, &ctx, TARO_WRITE_STATE{c.indent, 0, 1, 0});
        lib.ReleaseDispatch();
        const Lines calls = fresh.Calls();
        const auto picture = std::find_if(calls.begin(), calls.end(), [](const std::string& l) {
            return l.rfind("TaroLibrary.InsertPicture", 0) == 0;
        });
        // A picture without pixels has no image to save: nothing is inserted.
        ASSERT_EQ(picture == calls.end(), c.w == 0);
        const auto from = picture == calls.end() ? calls.begin() + (c.indent ? 2 : 3) : picture + 1;
        const auto end = std::find(from, calls.end(), "TaroLibrary.InsertReturn(I4:1, I4:1)");
        EXPECT_EQ(Lines(from, end), c.tail);
        EXPECT_EQ(Only(Lines(calls.begin(), from), {"TaroLibrary.GetColumn"}).size(), c.indent ? 0u : 1u);
    }
}

// The item of an embedded object, blank: it has no object to copy.
class CBlankItem : public COleClientItem, public CEditObjectItem {
public:
    void SetEditNode(CEditObject* pNode) override { m_pNode = pNode; }
    CEditObject* GetEditNode() override { return m_pNode; }
    void Delete() override {}
    BOOL Draw(CDC*, const RECT*) override { return FALSE; }
    void Serialize(CArchive&) override {}

private:
    CEditObject* m_pNode = nullptr;
};

TEST_F(TaroObjectsTest, ABlankObjectLeavesTheClipboardAlone) {
    CConsoleUiServices ui;
    AfxSetUiServices(&ui);
    const std::vector<BYTE> mark = {'k', 'e', 'p', 't'};
    ASSERT_TRUE(ui.SetClipboard({CClipboardItem{CF_TEXT, mark}}));
    std::unique_ptr<CEditSentence> p(new CEditSentence);
    CEditObject* object = new CEditObject;
    object->AttachItem(new CBlankItem);
    p->AppendChild(object);
    p->AppendChild(new CEditCR);
    const Lines calls = Write(p.get());
    AfxSetUiServices(nullptr);
    EXPECT_TRUE(Only(calls, {"TaroLibrary.PasteOLEObject"}).empty());
    std::vector<BYTE> data;
    EXPECT_TRUE(ui.GetClipboard(CF_TEXT, data));
    EXPECT_EQ(data, mark);
    EXPECT_EQ(ui.GetClipboardFormats(), std::vector<UINT>{CF_TEXT});
}

} // namespace
