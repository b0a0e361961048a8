// The figure's server item in process: its extent follows the paper, its drawing fills the
// frame it is given, in-place text is committed before a new picture; and the start-up picture.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanSrvrItem.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/SplashDlg.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afx/MemFile.h"
#include "platform/gdi/FixedDevice.h"
#include "tests/figure_editor/app/SampleFigures.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QTest>
#include <QWidget>

namespace {

class GorvanItem : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        m_doc.m_bAutoDelete = FALSE;
        m_doc.SetEmbedded(TRUE);
        ASSERT_TRUE(m_doc.OnNewDocument());
    }
    void TearDown() override {
        m_doc.DeleteContents();
        AfxTest::TearDown();
    }
    CGorvanSrvrItem* Item() { return m_doc.OnGetEmbeddedItem(); }
    // The native data the item stores.
    std::string Stored() {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        Item()->Serialize(ar);
        ar.Close();
        const UINT n = (UINT)file.GetLength();
        BYTE* bits = file.Detach();
        const std::string text(reinterpret_cast<char*>(bits), n);
        std::free(bits);
        return text;
    }
    CGorvanDoc m_doc;
};

} // namespace

TEST_F(GorvanItem, TheExtentIsThePaperAsItIsNow) {
    CSize extent;
    ASSERT_TRUE(Item()->OnGetExtent(DVASPECT_CONTENT, extent));
    EXPECT_EQ(extent, CSize(5927, 5927));
    EXPECT_FALSE(Item()->OnGetExtent(DVASPECT_ICON, extent));

    // The paper changes in the editor: asked before any drawing, the extent is the new size and
    // the paper stays as the user made it.
    m_doc.SetPaperSize(300, 150);
    ASSERT_TRUE(Item()->OnGetExtent(DVASPECT_CONTENT, extent));
    EXPECT_EQ(extent, CSize(7938, 3969));
    EXPECT_EQ(m_doc.GetPaperSize(), CSize(300, 150));
    {
        HDC hdc = CreateFixedMetricsDC();
        CDC dc;
        dc.Attach(hdc);
        CSize frame(extent);
        EXPECT_TRUE(Item()->OnDraw(&dc, frame));
        dc.DeleteDC();
    }
    EXPECT_EQ(Item()->GetItemSize(), CSize(300, 150));
    ASSERT_TRUE(Item()->OnGetExtent(DVASPECT_CONTENT, extent));
    EXPECT_EQ(extent, CSize(7938, 3969));
}

TEST_F(GorvanItem, TheDrawingSetsOnlyTheWindowAndFillsTheFrameItIsGiven) {
    m_doc.Add(RectFigure(kGroupPolygons, 2, CRect(10, 20, 110, 70)));
    HDC hdc = CreateFixedMetricsDC();
    CDC dc;
    dc.Attach(hdc);
    // The frame the container gives: the paper at twice its size.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportExt(448, 448);
    CSize size(5927, 5927);
    ASSERT_TRUE(Item()->OnDraw(&dc, size));
    EXPECT_EQ(dc.GetViewportExt(), CSize(448, 448));
    bool found = false;
    for (const GdiRecord& g : GetDCRecords(hdc))
        for (const POINT& p : g.points) found = found || (p.x == 20 && p.y == 40);
    EXPECT_TRUE(found);
    for (const GdiRecord& g : GetDCRecords(hdc)) EXPECT_NE(g.kind, GdiRecordKind::Ellipse); // no centre marks
    dc.DeleteDC();
}

TEST_F(GorvanItem, TextTypedInPlaceShowsInTheNextPicture) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    Item(); // the container asked for the object when it made it
    CGorvanView view;
    m_doc.AddView(&view);
    CDrawObj* text = RectFigure(kGroupText, 1, CRect(10, 10, 200, 40));
    text->m_strText = "old";
    m_doc.Add(text);
    ASSERT_TRUE(text->m_editText.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 30), &top, 1));
    QTest::keyClicks(text->m_editText.GetWidget(), "new text");
    // The document is shown again, or leaves in-place activation: the items are updated first.
    m_doc.OnDeactivateUI(FALSE);
    EXPECT_EQ(std::string(text->m_strText.GetString()), "new text");
    HDC hdc = CreateFixedMetricsDC();
    CDC dc;
    dc.Attach(hdc);
    CSize size(5927, 5927);
    Item()->OnDraw(&dc, size);
    bool shown = false;
    for (const GdiRecord& g : GetDCRecords(hdc)) shown = shown || g.text == u"new text";
    EXPECT_TRUE(shown);
    dc.DeleteDC();
    m_doc.RemoveView(&view);
    top.DestroyWindow();
}

TEST_F(GorvanItem, TheNativeDataIsTheDocumentsXml) {
    m_doc.Add(RectFigure(kGroupPolygons, 2, CRect(10, 20, 110, 70)));
    const std::string text = Stored();
    EXPECT_NE(text.find("<gorvan"), std::string::npos);
    EXPECT_NE(text.find("sizex='224' sizey='224'"), std::string::npos) << text;

    // Damaged data: refused with the parser's words, the document left empty.
    const std::string damaged = text.substr(0, text.size() / 2);
    CMemFile in(reinterpret_cast<BYTE*>(const_cast<char*>(damaged.data())), (UINT)damaged.size());
    CArchive load(&in, CArchive::load);
    CString why;
    try {
        Item()->Serialize(load);
    } catch (CException* e) {
        char buf[512] = {};
        e->GetErrorMessage(buf, sizeof buf);
        why = buf;
        e->Delete();
    }
    EXPECT_NE(std::string(why.GetString()).find("XML Parsing Error"), std::string::npos) << why.GetString();
    EXPECT_TRUE(m_doc.GetFigureList()->IsEmpty());
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
}

// Data the reader takes but the writer would put otherwise goes back as it came while the figure
// is unchanged; a change writes the document's own, and a refused load leaves nothing to echo.
TEST_F(GorvanItem, AnUnchangedFigureGoesBackInTheBytesItCameIn) {
    auto load = [this](std::string text) {
        CMemFile in(reinterpret_cast<BYTE*>(text.data()), (UINT)text.size());
        CArchive ar(&in, CArchive::load);
        try {
            Item()->Serialize(ar);
        } catch (CException* e) {
            e->Delete();
        }
    };
    const std::string given = "<gorvan><item><seltool no=\"11\" subno=\"2\"/>"
                              "<position top=\"30\" bottom=\"70\" left=\"130\" right=\"215\"/>"
                              "<math><mi mathvariant=\"italic\">x</mi></math></item></gorvan>";
    load(given);
    ASSERT_EQ(m_doc.GetFigureList()->GetCount(), 1);
    EXPECT_EQ(Stored(), given);

    CDrawObj* label = static_cast<CDrawObj*>(m_doc.GetFigureList()->GetHead());
    label->m_position.OffsetRect(5, 0);
    const std::string moved = Stored();
    EXPECT_NE(moved.find("left='135'"), std::string::npos) << moved;
    label->m_position.OffsetRect(-5, 0);
    EXPECT_EQ(Stored(), given);

    load(given.substr(0, given.size() / 2));
    EXPECT_TRUE(m_doc.GetFigureList()->IsEmpty());
    EXPECT_EQ(Stored().find("<item>"), std::string::npos);
    EXPECT_EQ(Stored().find("<math"), std::string::npos);
}

TEST_F(GorvanItem, TheSplashIsItsPictureAndNothingElse) {
    CSplashDlg splash;
    ASSERT_TRUE(splash.Create());
    CRect rect;
    splash.GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(400, 280));
    QWidget* w = splash.GetWidget();
    ASSERT_NE(w, nullptr);
    w->grab().save(QString(QM_FIGURE_APP_TEST_OUT) + "/gorvan-splash.png");
    splash.DestroyWindow();
}
