// The figure view's editing commands: their enabling by selection, the stacking order and its
// written order, one snapshot per changing command, undo and redo through every path, rotation,
// the zoom dialog, the screen image, and the clipboard between documents with hostile data.
#include "figure_editor/app/GorvanClipboard.h"
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/GorvanViewCommands.h"
#include "figure_editor/app/ToolState.h"
#include "figure_editor/app/ZoomDlg.h"
#include "figure_editor/app/frames/MainFrm.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afx/Archive.h"
#include "platform/afx/MemFile.h"
#include "platform/afxwin/Edit.h"
#include "tests/figure_editor/app/SampleFigures.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QImage>
#include <QImageReader>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A view whose rotation prompt answers as the test says.
class CScriptedView : public CGorvanView {
public:
    // A negative answer plays the cancelled prompt and leaves pDegrees unwritten.
    BOOL AskRotation(int* pDegrees) override {
        if (m_nAnswer < 0) return FALSE;
        *pDegrees = m_nAnswer;
        return TRUE;
    }
    // Starts as a cancel, so a test has to set an angle before it can turn anything.
    int m_nAnswer = -1;
};

// Holds one document with one active view attached. Commands are sent to the view, and their
// effect is read from the document's figure list, its snapshots and the scripted user interface.
class GorvanCommands : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        // The zoom and the tool state are globals, so a value left by an earlier test would change
        // the sizes and commands seen here.
        ZoomPer = 100;
        g_ToolState = CToolState();
        Prepare(m_doc, m_view);
    }
    void TearDown() override {
        Release(m_doc, m_view);
        ZoomPer = 100;
        AfxTest::TearDown();
    }
    static void Prepare(CGorvanDoc& doc, CGorvanView& view) {
        // In MFC a document with this flag set deletes itself when its last view goes. These
        // documents are fixture members or locals, so the flag has to be off before Release
        // removes the view.
        doc.m_bAutoDelete = FALSE;
        // The embedded flag comes before InitPaperSize, which picks the paper by it.
        doc.SetEmbedded(TRUE);
        doc.InitPaperSize();
        doc.AddView(&view);
        view.m_bActive = TRUE;
    }
    // The counterpart of Prepare. TearDown releases m_doc alone, so a test that prepares a second
    // document has to release that one itself before it goes out of scope.
    static void Release(CGorvanDoc& doc, CGorvanView& view) {
        doc.RemoveView(&view);
        doc.DeleteContents();
    }
    // Counts the message boxes requested so far; a test compares the number before and after a
    // call.
    size_t MessageCount() const {
        size_t n = 0;
        for (const auto& r : ui.m_requests) n += r.kind == CScriptedUiServices::CRequest::MessageBox;
        return n;
    }
    // The returned pointer is good for the figure as added. An undo fills the list with other
    // objects, so after one the tests read the figures from the list again.
    CDrawObj* Add(int group, int subkind, const CRect& r = CRect(10, 10, 60, 40)) {
        CDrawObj* p = RectFigure(group, subkind, r);
        m_doc.Add(p);
        return p;
    }
    void Select(std::initializer_list<CDrawObj*> figs) {
        // Selecting null clears the selection; the TRUE below then adds to it instead of replacing
        // it.
        m_view.SelectFigure(nullptr);
        for (CDrawObj* p : figs) m_view.SelectFigure(p, TRUE);
    }
    // Sends the command straight to the handler without asking for its state first, so a disabled
    // command still arrives.
    void Run(UINT id) { m_view.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    BOOL Enabled(UINT id) { return AfxQueryCommandState(&m_view, id).m_bEnabled; }
    int Checked(UINT id) { return AfxQueryCommandState(&m_view, id).m_nCheck; }
    // Lists the figures from the bottom of the stack to the top, as the list's head is the lowest
    // figure.
    std::vector<CDrawObj*> Order() {
        std::vector<CDrawObj*> out;
        CObList* list = m_doc.GetFigureList();
        for (POSITION pos = list->GetHeadPosition(); pos;)
            out.push_back(static_cast<CDrawObj*>(list->GetNext(pos)));
        return out;
    }
    std::string Xml() {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            m_doc.WriteXml(ar);
            // Closing flushes the archive's buffer into the file. The length read below would fall
            // short without it.
            ar.Close();
        }
        std::string bytes((size_t)file.GetLength(), '\0');
        file.SeekToBegin();
        // The guard keeps an empty document text from taking the address of a first byte that is
        // not there.
        if (!bytes.empty()) file.Read(&bytes[0], (UINT)bytes.size());
        return bytes;
    }

    CGorvanDoc m_doc;
    CScriptedView m_view;
};

} // namespace

// Each command's rule with no selection, one figure and two, for the kinds that decide it.
TEST_F(GorvanCommands, EnablingFollowsTheSelection) {
    CDrawObj* circle = Add(kGroupCurves, 1);
    CDrawObj* ellipse = Add(kGroupCurves, 2);
    CDrawObj* freePoly = Add(kGroupPolygons, 8);
    CDrawObj* square = Add(kGroupPolygons, 1);
    CDrawObj* text = Add(kGroupText, 1);
    CDrawObj* label = Add(kGroupText, 2);
    CDrawObj* graph = Add(kGroupGraph, 1);
    text->m_strText = "abc";
    struct Case {
        const char* what;
        std::vector<CDrawObj*> selection;
        UINT id;
        bool enabled;
    };
    // The rotation rows show that the first selected figure decides: a circle alone cannot be
    // turned, yet a square followed by a circle can.
    const Case cases[] = {
        {"cut, none", {}, ID_EDIT_CUT, false},
        {"cut, one", {circle}, ID_EDIT_CUT, true},
        {"copy, two", {circle, square}, ID_EDIT_COPY, true},
        {"delete, none", {}, ID_FIGURE_DELETE, false},
        {"delete, two", {circle, square}, ID_FIGURE_DELETE, true},
        {"select all with figures", {}, ID_SELECT_ALL, true},
        {"to front, one", {square}, ID_ORDER_TO_FRONT, true},
        {"to front, two", {circle, square}, ID_ORDER_TO_FRONT, false},
        {"backward, none", {}, ID_ORDER_BACKWARD, false},
        {"properties, one", {graph}, ID_OBJECT_PROPERTIES, true},
        {"properties, two", {graph, circle}, ID_OBJECT_PROPERTIES, false},
        {"rotate a circle", {circle}, ID_OBJECT_ROTATE, false},
        {"rotate an ellipse", {ellipse}, ID_OBJECT_ROTATE, true},
        {"rotate a free polygon", {freePoly}, ID_OBJECT_ROTATE, false},
        {"rotate a square", {square}, ID_OBJECT_ROTATE, true},
        {"rotate, first of two", {square, circle}, ID_OBJECT_ROTATE, true},
        {"add text to an empty circle", {circle}, ID_TEXT_ADD, true},
        {"edit text of an empty circle", {circle}, ID_TEXT_EDIT, false},
        {"edit a formula label", {label}, ID_TEXT_EDIT, true},
        {"font of a text string", {text}, ID_TEXT_FONT, true},
        {"font of a formula label", {label}, ID_TEXT_FONT, false},
        {"left of a formula label", {label}, ID_TEXT_LEFT, false},
        {"left of a text string", {text}, ID_TEXT_LEFT, true},
        {"object edit of a graph", {graph}, ID_OBJECT_EDIT, true},
        {"object edit of a square", {square}, ID_OBJECT_EDIT, false},
        {"grid settings", {}, ID_GRID_SETTINGS, true},
        {"zoom", {}, ID_VIEW_ZOOM, true},
        {"screen image", {}, ID_SAVE_SCREEN_IMAGE, true},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that no selection carries over from the row before.
        m_view.SelectFigure(nullptr);
        for (CDrawObj* p : c.selection) m_view.SelectFigure(p, TRUE);
        EXPECT_EQ(Enabled(c.id) != FALSE, c.enabled) << c.what;
    }
    // Text in the circle swaps the two commands: adding was enabled and editing disabled while it
    // was empty.
    circle->m_strText = "x";
    Select({circle});
    EXPECT_FALSE(Enabled(ID_TEXT_ADD));
    EXPECT_TRUE(Enabled(ID_TEXT_EDIT));
    // The alignment marks follow the figure's placement.
    Select({text});
    // The ids run on from ID_TEXT_LEFT: +2 sets m_nHPos to 2 and +4 sets m_nVPos to 1. The two
    // settings are independent, so both marks stay set together.
    Run(ID_TEXT_LEFT + 2);
    Run(ID_TEXT_LEFT + 4);
    EXPECT_EQ(text->m_nHPos, 2);
    EXPECT_EQ(text->m_nVPos, 1);
    EXPECT_EQ(Checked(ID_TEXT_LEFT + 2), 1);
    EXPECT_EQ(Checked(ID_TEXT_LEFT), 0);
    EXPECT_EQ(Checked(ID_TEXT_LEFT + 4), 1);
    // Select All depends on there being figures, not on the selection: it was enabled above with
    // nothing selected.
    m_doc.DeleteAll();
    EXPECT_FALSE(Enabled(ID_SELECT_ALL));
}

// [A,B,C] with C on top: to the back, backward and forward, each one snapshot, the XML in step.
TEST_F(GorvanCommands, StackingOrderAndItsSnapshots) {
    // The subkinds 1, 2 and 4 differ so that they can name the figures in the XML and after the
    // undo, where the pointers no longer serve.
    CDrawObj* a = Add(kGroupPolygons, 1);
    CDrawObj* b = Add(kGroupPolygons, 2);
    CDrawObj* c = Add(kGroupPolygons, 4);
    // The baseline snapshot. The three moves that follow bring the current index to first + 3, one
    // for each.
    m_doc.TakeSnapshot();
    const int first = m_doc.GetCurrentSnapshot();
    Select({c});
    Run(ID_ORDER_TO_BACK);
    EXPECT_EQ(Order(), (std::vector<CDrawObj*>{c, a, b}));
    Select({b});
    Run(ID_ORDER_BACKWARD);
    EXPECT_EQ(Order(), (std::vector<CDrawObj*>{c, b, a}));
    Select({c});
    Run(ID_ORDER_FORWARD);
    EXPECT_EQ(Order(), (std::vector<CDrawObj*>{b, c, a}));
    EXPECT_EQ(m_doc.GetCurrentSnapshot(), first + 3);
    const std::string xml = Xml();
    const size_t pb = xml.find("subno='2'"), pc = xml.find("subno='4'"), pa = xml.find("subno='1'");
    // Checking pa is enough: npos is the largest size_t, so a missing pb or pc would fail one of
    // the comparisons below.
    ASSERT_NE(pa, std::string::npos);
    EXPECT_LT(pb, pc);
    EXPECT_LT(pc, pa);
    // Forward on the topmost changes nothing but still marks the document.
    Select({a});
    // Cleared so that the flag seen below can come from this one command alone.
    m_doc.SetModifiedFlag(FALSE);
    Run(ID_ORDER_FORWARD);
    EXPECT_EQ(Order(), (std::vector<CDrawObj*>{b, c, a}));
    EXPECT_TRUE(m_doc.IsModified());
    // The order is unchanged, so no fourth snapshot was added and the undo below goes back over
    // the move of c.
    EXPECT_EQ(m_doc.GetCurrentSnapshot(), first + 3);
    // One undo takes back exactly the last move.
    Run(ID_EDIT_UNDO);
    ASSERT_EQ(m_doc.GetFigureList()->GetCount(), 3);
    std::vector<int> kinds;
    for (CDrawObj* p : Order()) kinds.push_back(p->m_nSubkind);
    // 4, 2, 1 is c, b, a, the order before c went forward.
    EXPECT_EQ(kinds, (std::vector<int>{4, 2, 1}));
}

// Delete and cut take one snapshot, so that an undo brings back just what they removed.
TEST_F(GorvanCommands, DeleteAndCutAreUndoneAlone) {
    CDrawObj* a = Add(kGroupPolygons, 1);
    m_doc.TakeSnapshot();
    CDrawObj* b = Add(kGroupPolygons, 2, CRect(100, 100, 150, 140));
    // The slots now hold one figure and two. If the cut took a snapshot for each figure it
    // removed, the undo below would bring back one figure instead of two.
    m_doc.TakeSnapshot();
    Select({a, b});
    Run(ID_EDIT_CUT);
    EXPECT_EQ(m_doc.GetFigureList()->GetCount(), 0);
    EXPECT_TRUE(m_view.GetSelection().IsEmpty());
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(m_doc.GetFigureList()->GetCount(), 2);
    // Paste puts both back on top, selected, where they were.
    Run(ID_EDIT_PASTE);
    ASSERT_EQ(m_doc.GetFigureList()->GetCount(), 4);
    ASSERT_EQ(m_view.GetSelection().GetCount(), 2);
    // Places 0 and 1 hold the figures the undo restored; 2 and 3 are the pasted pair in the order
    // they were cut.
    EXPECT_EQ(Order()[2]->m_position, CRect(10, 10, 60, 40));
    EXPECT_EQ(Order()[3]->m_position, CRect(100, 100, 150, 140));
    EXPECT_TRUE(m_view.IsSelected(Order()[3]));
}

// The rules at the oldest snapshot and after moves; the handler keeps the rule when the
// command comes without its update (an accelerator or a key).
TEST_F(GorvanCommands, UndoAndRedoRules) {
    // With no snapshot taken yet there is nothing on either side.
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    CDrawObj* a = Add(kGroupPolygons, 1);
    m_doc.TakeSnapshot();
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO)) << "the first snapshot is the oldest";
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(m_doc.GetFigureList()->GetCount(), 1);
    // Moves the box from (10, 10, 60, 40) to (15, 15, 65, 45) without a command, so the document
    // learns of it through the snapshot that follows.
    a->m_position.OffsetRect(5, 5);
    m_doc.TakeSnapshot();
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
    Run(ID_EDIT_UNDO);
    EXPECT_TRUE(Enabled(ID_EDIT_REDO));
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    // One undo has already reached the oldest snapshot; this one must neither empty the list nor
    // wrap round to the newest.
    Run(ID_EDIT_UNDO);
    ASSERT_EQ(m_doc.GetFigureList()->GetCount(), 1);
    EXPECT_EQ(static_cast<CDrawObj*>(m_doc.GetFigureList()->GetHead())->m_position, CRect(10, 10, 60, 40));
    Run(ID_EDIT_REDO);
    EXPECT_EQ(static_cast<CDrawObj*>(m_doc.GetFigureList()->GetHead())->m_position, CRect(15, 15, 65, 45));
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    // Already at the newest snapshot, so the redo has to leave the moved figure as it is.
    Run(ID_EDIT_REDO);
    EXPECT_EQ(static_cast<CDrawObj*>(m_doc.GetFigureList()->GetHead())->m_position, CRect(15, 15, 65, 45));
}

// A loaded document starts at its oldest snapshot: nothing to undo or redo.
TEST_F(GorvanCommands, NothingToUndoAfterLoad) {
    Add(kGroupPolygons, 1);
    // Two snapshots give the source document something to undo, which makes the check on the
    // loaded one meaningful.
    m_doc.TakeSnapshot();
    Add(kGroupPolygons, 2);
    m_doc.TakeSnapshot();
    const std::string xml = Xml();
    CGorvanDoc loaded;
    CScriptedView view;
    Prepare(loaded, view);
    {
        // The file works on the string's own bytes, so xml has to outlive the archive. The cast is
        // there because the constructor takes a writable pointer.
        CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(xml.data())), (UINT)xml.size());
        CArchive ar(&file, CArchive::load);
        // Set before Serialize, as MFC does when it opens a document, so that objects being read
        // can find the document they belong to.
        ar.m_pDocument = &loaded;
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.GetFigureList()->GetCount(), 2);
    EXPECT_FALSE(AfxQueryCommandState(&view, ID_EDIT_UNDO).m_bEnabled);
    EXPECT_FALSE(AfxQueryCommandState(&view, ID_EDIT_REDO).m_bEnabled);
    Release(loaded, view);
}

// A triangle turns into a three-point triangle inside its new bounding box; a square keeps its
// box and stores the angle; a cancelled prompt changes nothing.
TEST_F(GorvanCommands, RotateTriangleAndSquare) {
    CDrawObj* tri = Add(kGroupPolygons, 6, CRect(0, 0, 100, 50));
    // A triangle by method 1: the apex lies 50 right of the top left corner, measured in a box of
    // 100 by 50.
    tri->m_nHowto = 1;
    tri->m_overLen[0] = CSize(50, 0);
    tri->m_overSrc[0] = CSize(100, 50);
    CDrawObj* square = Add(kGroupPolygons, 1, CRect(200, 200, 260, 260));
    m_doc.TakeSnapshot();
    Select({tri});
    // The cancelled prompt comes first, while the method is still 1 and a change would show.
    m_view.m_nAnswer = -1;
    Run(ID_OBJECT_ROTATE);
    EXPECT_EQ(tri->m_nHowto, 1);
    m_view.m_nAnswer = 90;
    Run(ID_OBJECT_ROTATE);
    EXPECT_EQ(tri->m_nHowto, 5);
    // The turn is worked into the three points, so no angle is stored; one would turn the triangle
    // a second time.
    EXPECT_EQ(tri->m_nRotate, 0);
    // Apex (50, 0), corners (100, 50) and (0, 50) turned a quarter counter-clockwise about (50, 25).
    CPoint pts[3] = {tri->m_ptTopLeft + tri->m_overLen[0], tri->m_ptTopLeft + tri->m_overLen[1],
                     tri->m_ptTopLeft + tri->m_overLen[2]};
    const CRect box = CDrawObj::GetPointsBounds(pts, 3);
    EXPECT_EQ(tri->m_position, box);
    // The apex goes to (25, 25) and the corners to (75, -25) and (75, 75), which gives a box 50
    // wide and 100 high. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(box.Width(), 50, 1);
    EXPECT_NEAR(box.Height(), 100, 1);
    // Each offset is kept with the size of the box it was measured in, so all three have to carry
    // the new size.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tri->m_overSrc[i], box.Size());
    Select({square});
    m_view.m_nAnswer = 30;
    Run(ID_OBJECT_ROTATE);
    EXPECT_EQ(square->m_nRotate, 30);
    EXPECT_EQ(square->m_position, CRect(200, 200, 260, 260));
    Run(ID_EDIT_UNDO);
    // The square was added last and is therefore the tail. The undo takes back its turn, the last
    // of the two.
    EXPECT_EQ(static_cast<CDrawObj*>(m_doc.GetFigureList()->GetTail())->m_nRotate, 0);
}

// The dialog refuses 99 and 201 and takes 150, which every view then shows.
TEST_F(GorvanCommands, ZoomDialogRange) {
    for (const char* refused : {"99", "201"}) {
        // The answer is set up before the command runs, because the modal dialog is over by the
        // time Run returns. The callback types the value before OK takes effect.
        ui.AnswerModal(IDOK, [refused](CWnd& dlg) {
            CWnd* edit = dlg.GetDlgItem(IDC_ZOOM_VALUE);
            edit->SetWindowText(refused);
        });
        Run(ID_VIEW_ZOOM);
        // OK was answered both times, so an unchanged zoom shows that the value was refused and
        // not that the dialog was cancelled.
        EXPECT_EQ(ZoomPer, 100) << refused;
    }
    ui.AnswerModal(IDOK, [](CWnd& dlg) { dlg.GetDlgItem(IDC_ZOOM_VALUE)->SetWindowText("150"); });
    Run(ID_VIEW_ZOOM);
    EXPECT_EQ(ZoomPer, 150);
    EXPECT_EQ(m_view.GetTotalSize(), m_doc.GetZoomedSize());
}

// The paper at the zoom on white, in each of the three formats, read back at its size.
TEST_F(GorvanCommands, ScreenImageInThreeFormats) {
    Add(kGroupPolygons, 1, CRect(20, 20, 120, 80))->m_bBrush = TRUE;
    // Set before the size is taken, as GetZoomedSize depends on it.
    ZoomPer = 150;
    const CSize size = m_doc.GetZoomedSize();
    struct Format {
        const char* name;
        DWORD filter;
    };
    // The number is the filter chosen in the file dialog; name and filter agree in each row.
    for (const Format& f : {Format{"shot.jpg", 1}, Format{"shot.png", 2}, Format{"shot.bmp", 3}}) {
        ui.AnswerFileDialog(Tmp(f.name).c_str(), f.filter);
        Run(ID_SAVE_SCREEN_IMAGE);
        QImageReader reader(QString::fromStdString(Tmp(f.name)));
        // Asked before read() moves the device on.
        const QString format = QString(reader.format());
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << f.name;
        EXPECT_EQ(image.size(), QSize(size.cx, size.cy)) << f.name;
        // Qt reports the format as "jpeg", so the extension "jpg" is adapted before the
        // comparison.
        EXPECT_EQ(format, QString(f.name).section('.', 1).replace("jpg", "jpeg")) << f.name;
        // Two pixels in from the bottom right, away from the filled square near the top left, so
        // this is bare paper. The bound is 240 and not 255 because JPEG does not keep white
        // exactly.
        const QColor corner = image.pixelColor(size.cx - 2, size.cy - 2);
        EXPECT_GT(corner.lightness(), 240) << f.name;
    }
}

namespace {

// An archive by hand: the count, then one new class and the figure data a writer gave it.
std::vector<BYTE> Bytes(const HGLOBAL block) {
    // Takes over the block: the bytes are copied while it is locked, then it is freed, so the
    // caller must not use the handle again.
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
    std::vector<BYTE> out(p, p + GlobalSize(block));
    GlobalUnlock(block);
    GlobalFree(block);
    return out;
}

std::vector<BYTE> ArchiveOf(std::initializer_list<CDrawObj*> figs) {
    // A CObList does not delete what it points to, so the figures stay with the caller.
    CObList list;
    for (CDrawObj* p : figs) list.AddTail(p);
    return Bytes(WriteFigureArchive(list));
}

// Replaces the first class name in the archive by one of the same length.
void Rename(std::vector<BYTE>& bytes, const char* from, const char* to) {
    // The archive stores the length of a class name ahead of it, so a name of another length would
    // spoil the data in a second way. A failed ASSERT returns from this helper only, not from the
    // test.
    ASSERT_EQ(std::strlen(from), std::strlen(to));
    // Adding to i instead of subtracting from the size avoids wrapping below zero when the data is
    // shorter than the name.
    for (size_t i = 0; i + std::strlen(from) <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], from, std::strlen(from)) == 0) {
            std::memcpy(&bytes[i], to, std::strlen(to));
            return;
        }
    FAIL() << "no " << from;
}

} // namespace

// Copy in one document, paste in another: equal figures, on top, selected.
TEST_F(GorvanCommands, CopyAndPasteBetweenDocuments) {
    CDrawObj* a = Add(kGroupPolygons, 1);
    auto* poly =
        new CDrawPoly(CRect(0, 0, 40, 40), CPoint(0, 0), CPoint(40, 0), CPoint(0, 40), CPoint(40, 40));
    poly->m_nGroup = kGroupPolygons, poly->m_nSubkind = 8;
    // The free polygon carries its points apart from its box, so the comparison further down also
    // covers data of varying length.
    for (CPoint p : {CPoint(0, 0), CPoint(40, 10), CPoint(10, 40)}) poly->AddPoint(p, nullptr);
    m_doc.Add(poly);
    Select({a, poly});
    Run(ID_EDIT_COPY);

    CGorvanDoc other;
    CScriptedView otherView;
    Prepare(other, otherView);
    // A figure already in the target shows where the pasted ones go: it has to remain at the head,
    // below them.
    CDrawObj* existing = RectFigure(kGroupCurves, 1, CRect(5, 5, 25, 25));
    other.Add(existing);
    // The second view has no selection and made no copy, so paste is enabled by the clipboard's
    // content.
    EXPECT_TRUE(AfxQueryCommandState(&otherView, ID_EDIT_PASTE).m_bEnabled);
    otherView.OnCmdMsg(ID_EDIT_PASTE, CN_COMMAND, nullptr, nullptr);
    CObList* list = other.GetFigureList();
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetHead(), existing);
    // Index 1 is the first pasted figure; the order of the copy, a before poly, is kept.
    CDrawObj* first = static_cast<CDrawObj*>(list->GetAt(list->FindIndex(1)));
    CDrawObj* second = static_cast<CDrawObj*>(list->GetTail());
    EXPECT_TRUE(first->IsEqual(a));
    EXPECT_TRUE(second->IsEqual(poly));
    EXPECT_TRUE(second->IsKindOf(RUNTIME_CLASS(CDrawPoly)));
    // A pasted figure has to point to the document it was pasted into, not to the one it was
    // copied from.
    EXPECT_EQ(first->m_pDocument, &other);
    EXPECT_EQ(otherView.GetSelection().GetCount(), 2);
    Release(other, otherView);
}

// 70 000 figures need the long count: 0xFFFF, then 32 bits; the reader takes the long form.
// (One figure listed 70 000 times keeps the archive small: the repeats are references.)
TEST_F(GorvanCommands, LongCountForManyFigures) {
    // Never added to a document, so the test owns the figure and the list merely borrows it.
    std::unique_ptr<CDrawObj> fig(RectFigure(kGroupMarks, 1, CRect(0, 0, 4, 4)));
    CObList list;
    for (int i = 0; i < 70000; ++i) list.AddTail(fig.get());
    const std::vector<BYTE> many = Bytes(WriteFigureArchive(list));
    ASSERT_GT(many.size(), 6u);
    EXPECT_EQ(many[0], 0xFF);
    EXPECT_EQ(many[1], 0xFF);
    // The count is little-endian: 70 000 is 0x11170, stored as 70 11 01 00 after the two FF bytes.
    EXPECT_EQ(many[2] | many[3] << 8 | many[4] << 16 | many[5] << 24, 70000);

    std::unique_ptr<CDrawObj> other(RectFigure(kGroupMarks, 2, CRect(0, 0, 4, 4)));
    std::vector<BYTE> two = ArchiveOf({fig.get(), other.get()});
    // Two figures are written with the short count of two bytes.
    ASSERT_EQ(two[0] | two[1] << 8, 2);
    const BYTE longCount[] = {0xFF, 0xFF, 2, 0, 0, 0};
    // The two bytes of the short count give way to six of the long form, with the same value 2.
    // The writer does not use that form for so few figures, but the reader has to accept it.
    two.erase(two.begin(), two.begin() + 2);
    two.insert(two.begin(), longCount, longCount + sizeof longCount);
    ASSERT_TRUE(m_view.PasteFromData(two.data(), two.size()));
    EXPECT_EQ(m_doc.GetFigureList()->GetCount(), 2);
}

// Data the figure editor did not write pastes nothing and leaves the document as it was.
TEST_F(GorvanCommands, HostileClipboardDataPastesNothing) {
    // The one figure that has to survive all the refused pastes below, as the same object.
    CDrawObj* mine = Add(kGroupPolygons, 1);
    std::unique_ptr<CDrawObj> a(RectFigure(kGroupPolygons, 2, CRect(0, 0, 30, 30)));
    std::unique_ptr<CDrawObj> b(RectFigure(kGroupCurves, 1, CRect(0, 0, 30, 30)));
    const std::vector<BYTE> good = ArchiveOf({a.get(), b.get()});

    std::vector<BYTE> foreign = good;
    // Both replacement names have nine letters like CDrawRect, as Rename requires.
    Rename(foreign, "CDrawRect", "CDrawItem");
    std::vector<BYTE> group = good;
    Rename(group, "CDrawRect", "CEditNode");
    std::vector<BYTE> countPast = good;
    // Raises the low byte of the count from 2 to 3, so the reader looks for a third figure behind
    // the last one.
    countPast[0] = 3;
    std::vector<BYTE> truncated(good.begin(), good.begin() + (long)good.size() / 2);
    std::unique_ptr<CDrawOleObj> ole(
        new CDrawOleObj(CRect(0, 0, 30, 30), CPoint(0, 0), CPoint(30, 0), CPoint(0, 30), CPoint(30, 30)));
    // An acceptable figure comes first, so the refusal is met after one figure has already been
    // read; that one must not stay in the document either.
    const std::vector<BYTE> embedded = ArchiveOf({a.get(), ole.get()});
    std::vector<BYTE> backReference = ArchiveOf({a.get()});
    // The count rises to 2 with one figure in the data, which sends the reader on to the reference
    // added below.
    backReference[0] = 2;
    // The second figure as a reference to the first object (index 2: the class took 1).
    backReference.push_back(2), backReference.push_back(0);

    struct Case {
        const char* what;
        const std::vector<BYTE>* data;
    };
    for (const Case& c : {Case{"a class of the figure family", &foreign}, Case{"a foreign class", &group},
                          Case{"a count past the data", &countPast}, Case{"cut-off bytes", &truncated},
                          Case{"an embedded object", &embedded}, Case{"an object twice", &backReference}}) {
        // Taken anew for each row, since every refusal must add exactly one message box.
        const size_t messages = MessageCount();
        EXPECT_FALSE(m_view.PasteFromData(c.data->data(), c.data->size())) << c.what;
        ASSERT_EQ(m_doc.GetFigureList()->GetCount(), 1) << c.what;
        EXPECT_EQ(m_doc.GetFigureList()->GetHead(), mine);
        EXPECT_TRUE(m_view.GetSelection().IsEmpty()) << c.what;
        EXPECT_EQ(MessageCount(), messages + 1) << c.what;
    }
    // The unchanged archive still pastes, which ties the refusals to the alterations: one figure
    // of the document and two pasted make 3.
    EXPECT_TRUE(m_view.PasteFromData(good.data(), good.size()));
    EXPECT_EQ(m_doc.GetFigureList()->GetCount(), 3);
}

// The grid and paper commands open their sheets; cancelled, they change nothing.
TEST_F(GorvanCommands, GridAndPaperCommandsOpenTheirSheets) {
    m_doc.SetModifiedFlag(FALSE);
    const int span = m_doc.m_nGridSpan;
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (UINT id : {(UINT)ID_GRID_SETTINGS, (UINT)ID_PAPER_SIZE}) {
        const int modals = ui.CountRequests(CScriptedUiServices::CRequest::Modal);
        ui.AnswerModal(IDCANCEL);
        Run(id);
        // One more modal request proves that the sheet was opened; without this check a command
        // that did nothing would pass.
        EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), modals + 1) << id;
    }
    EXPECT_EQ(m_doc.m_nGridSpan, span);
    EXPECT_FALSE(m_doc.IsModified());
}
