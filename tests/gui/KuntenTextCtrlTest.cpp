// The kunten dialog's text control as a person uses it: typing with its own undo and redo, the
// arrows turned by vertical writing, the input method, the mouse and its menu, paste turned into
// kanbun characters, the gaiji palette; the dialog's own edits kept in the control's history,
// so that nothing the history names is ever freed; and a picture of the enlarged block.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "gui/InputCharFont.h"
#include "gui/KuntenTextCtrl.h"
#include "gui/NodeClipboard.h"
#include "gui/SymbolPaletteDlg.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/GdiResourceSet.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditKunten.h"

#include <QInputMethodEvent>
#include <QMouseEvent>

#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace {

// A kanbun character that tells when it goes.
std::set<const void*> g_alive;
int g_freed = 0;
class CProbeChar : public CEditKanChar {
public:
    explicit CProbeChar(WCHAR c) : CEditKanChar(c) { g_alive.insert(this); }
    ~CProbeChar() override {
        g_alive.erase(this);
        ++g_freed;
    }
};

std::string Utf8Of(const CStringW& s) {
    return QString::fromUtf16(s.GetString(), s.GetLength()).toStdString();
}

// The part's characters, its line breaks written "|".
std::string PartText(CEditNode* part) {
    std::string out;
    for (int i = 0; part && i < part->GetChildCount(); ++i) {
        CEditNode* c = part->GetEditChild(i);
        out += (NodeTypeOf(c) & NodeBits::LineBreak) ? std::string("|") : Utf8Of(c->GetText());
    }
    return part ? out : "-";
}

LOGFONTA VerticalFont() {
    LOGFONTA lf;
    GetDefaultFont(&lf, TRUE);
    lf.lfHeight = -371;
    lf.lfWidth = 0;
    lf.lfEscapement = lf.lfOrientation = 2700;
    return lf;
}

// An unlocked block as the dialog gives the control: 学 with 「 above and レ below.
CEditKan* EditedBlock() {
    CEditKan* kan = new CEditKan;
    LOGFONTA lf = VerticalFont();
    kan->BuildFrameFromText(CStringW(u"学"), FALSE, &lf);
    kan->ApplyPartFontSizes(nullptr);
    kan->SetPart0Text(CStringW(u"「"), &lf);
    kan->SetPart5Text(CStringW(u"レ"), &lf);
    kan->LockFrame(FALSE);
    return kan;
}

int MapNothing(WCHAR, WCHAR*) {
    return 0;
}
int MapKanji(WCHAR in, WCHAR* out) {
    if (in != u'漢') return 0;
    *out = u'x';
    return 1;
}

class KuntenTextCtrlTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        CreateGdiResources();
        g_freed = 0;
        ASSERT_TRUE(
            top.CreateEx(0, "QmKuntenTop", "kunten", WS_OVERLAPPEDWINDOW, 0, 0, 360, 420, nullptr, nullptr));
        ASSERT_TRUE(ctrl.Create(CRect(10, 10, 318, 390), &top, 1001));
        CEditMapper mapper;
        mapper.m_bVertical = 1;
        mapper.m_nOriginX = 12345; // the sheet's scroll position does not count
        ctrl.SetMapper(mapper);
        ctrl.SetCharSize(371);
        ctrl.GetRoot().AppendChild(EditedBlock());
        ctrl.GetRoot().AppendChild(new CEditKanCR);
        top.ShowWindow(SW_SHOW);
        ctrl.SetFocus();
        ctrl.FindKunten();
        AfxPumpMessages();
    }
    void TearDown() override {
        CNodeEditCtrl::SetGaijiLookup(nullptr);
        ctrl.ClearHistory();
        if (ctrl.GetSafeHwnd()) ctrl.DestroyWindow();
        if (top.GetSafeHwnd()) top.DestroyWindow();
        AfxTest::TearDown();
    }
    CEditKan* Kan() { return ctrl.GetKanbun(); }
    CEditNode* Part(int n) { return GetKanbunPart(Kan(), n); }
    // The caret before the part's closing line break.
    void CaretAtEndOf(int n) {
        ctrl.GetCaret().ClearAnchor();
        ctrl.SetCaretNode(Part(n)->GetEditChild(Part(n)->GetChildCount() - 1));
        ctrl.SyncCaret(TRUE);
    }
    QWidget* W() { return ctrl.GetWidget(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(W(), key, mods); }
    // The middle of a node in client pixels.
    QPoint Center(CEditNode* n) {
        const RECT& r = n->m_Layout.rcNode;
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ctrl.DocToClient(&p);
        return QPoint(p.x, p.y);
    }
    // A press at `from` and a release at `to`, the release sent from within the drag's own loop.
    void Drag(QPoint from, QPoint to) {
        QTimer::singleShot(0, W(), [this, to]() {
            QTest::mouseMove(W(), to);
            QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, to);
        });
        QTest::mousePress(W(), Qt::LeftButton, Qt::NoModifier, from);
        AfxPumpMessages();
    }
    void PutNodes(std::vector<CEditNode*> nodes) {
        std::vector<BYTE> bytes;
        ASSERT_TRUE(StoreNodeList(nodes, &bytes));
        ui.SetClipboard({{GetNodeListFormat(), bytes}});
        for (CEditNode* n : nodes) delete n;
    }
    void PutText(const std::u16string& text) {
        std::vector<BYTE> b;
        for (char16_t c : text) b.insert(b.end(), {(BYTE)(c & 0xFF), (BYTE)(c >> 8)});
        b.insert(b.end(), {0, 0});
        ui.SetClipboard({{CF_UNICODETEXT, b}});
    }
    // A group as typing makes it: the probe before the part's closing line break.
    CProbeChar* TypeProbe(int n, WCHAR c) {
        CProbeChar* probe = new CProbeChar(c);
        CEditNode* at = Part(n)->GetEditChild(Part(n)->GetChildCount() - 1);
        CEditUndoList* group = new CEditUndoList;
        group->AddRecord(UndoOp::InsertedBefore, probe, at, 0, nullptr);
        at->InsertBefore(probe);
        ctrl.PushHistory(group);
        return probe;
    }

    CWnd top;
    CKuntenTextCtrl ctrl;
};

TEST_F(KuntenTextCtrlTest, TypingHasItsOwnUndoAndRedo) {
    CaretAtEndOf(2);
    TypeText(W(), QString::fromUtf16(u"ビテ"));
    EXPECT_EQ(PartText(Part(2)), "ビテ|");
    EXPECT_EQ(ctrl.GetHistory().GetCount(), 2);
    EXPECT_EQ(NodeTypeOf(Part(2)->GetEditChild(0)), NodeCode::EditChar);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PartText(Part(2)), "ビ|");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PartText(Part(2)), "|");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(PartText(Part(2)), "ビ|");
    Key(Qt::Key_Y, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier); // nothing left to redo
    EXPECT_EQ(PartText(Part(2)), "ビテ|");
    EXPECT_EQ(ctrl.GetHistory().GetPosition(), 0);
    Key(Qt::Key_Z, Qt::ControlModifier); // still the newest
    EXPECT_EQ(PartText(Part(2)), "ビ|");
    // Backspace deletes before the caret; a new edit drops what was undone.
    CaretAtEndOf(2);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(PartText(Part(2)), "|");
    EXPECT_EQ(ctrl.GetHistory().GetCount(), 2);
}

TEST_F(KuntenTextCtrlTest, DoubleByteCharactersInTwoMessagesAreOneCharacter) {
    CaretAtEndOf(3);
    const CString bytes = Ansi("ア");
    ASSERT_EQ(bytes.GetLength(), 2);
    ctrl.SendMessage(WM_CHAR, (BYTE)bytes[0], 1);
    EXPECT_EQ(PartText(Part(3)), "|");
    ctrl.SendMessage(WM_CHAR, (BYTE)bytes[1], 1);
    EXPECT_EQ(PartText(Part(3)), "ア|");
    EXPECT_EQ(ctrl.GetHistory().GetCount(), 1);
}

TEST_F(KuntenTextCtrlTest, TheArrowsTurnWithTheWritingAndNeverLeaveTheBlock) {
    // The last stop of the last part: down goes nowhere.
    CaretAtEndOf(6);
    CEditNode* last = ctrl.GetCaret().m_pNode;
    Key(Qt::Key_Down);
    EXPECT_EQ(ctrl.GetCaret().m_pNode, last);
    Key(Qt::Key_Tab);
    EXPECT_EQ(ctrl.GetCaret().m_pNode, last);
    // Up is one stop back, and Shift+Tab moves as up does.
    Key(Qt::Key_Up);
    CEditNode* back = ctrl.GetCaret().m_pNode;
    EXPECT_NE(back, last);
    Key(Qt::Key_Tab);
    EXPECT_EQ(ctrl.GetCaret().m_pNode, last);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(ctrl.GetCaret().m_pNode, back);
    // Nothing moves the caret onto the root or one of its own children.
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        for (int i = 0; i < 12; ++i) {
            Key(k);
            CEditNode* now = ctrl.GetCaret().m_pNode;
            ASSERT_NE(now, nullptr);
            EXPECT_FALSE(now == &ctrl.GetRoot() || ctrl.GetRoot().HasChild(now));
        }
}

TEST_F(KuntenTextCtrlTest, EnterAndEscStayInTheControl) {
    CaretAtEndOf(2);
    TypeText(W(), QString::fromUtf16(u"ア"));
    Key(Qt::Key_Return);
    EXPECT_EQ(PartText(Part(2)), "ア||");
    Key(Qt::Key_Escape);
    EXPECT_EQ(PartText(Part(2)), "ア||");
}

TEST_F(KuntenTextCtrlTest, AnInputMethodResultIsOneGroup) {
    CaretAtEndOf(2);
    QInputMethodEvent e;
    e.setCommitString(QString::fromUtf16(u"まな"));
    QApplication::sendEvent(W(), &e);
    EXPECT_EQ(PartText(Part(2)), "まな|");
    ASSERT_EQ(ctrl.GetHistory().GetCount(), 1);
    EXPECT_EQ(ctrl.GetHistory().GetAt(0)->GetCount(), 2);
}

TEST_F(KuntenTextCtrlTest, PastedNodesBecomeKanbunCharactersOrBlocks) {
    LOGFONTA face = VerticalFont();
    std::strcpy(face.lfFaceName, "Times New Roman");
    auto plain = [&](const char16_t* t) {
        CEditChar* c = new CEditChar(CStringW(t));
        c->SetLogFont(&face, nullptr);
        return c;
    };
    // Into a part: the characters as kanbun characters in their own format, the line break left out.
    PutNodes({plain(u"ニ"), new CEditCR, new CEditKanChar(u'テ')});
    CaretAtEndOf(2);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(PartText(Part(2)), "ニテ|");
    EXPECT_EQ(NodeTypeOf(Part(2)->GetEditChild(0)), NodeCode::EditKanChar);
    EXPECT_STREQ(Part(2)->GetEditChild(0)->m_Layout.lf.lfFaceName, "Times New Roman");
    CEditUndoList* group = ctrl.GetHistory().GetAt(0);
    ASSERT_EQ(group->GetCount(), 2);
    EXPECT_EQ(group->GetAt(0)->m_nOperation, UndoOp::InsertedBefore);
    // Outside the parts a character becomes a block of its own, locked as blocks are.
    PutNodes({plain(u"時")});
    ctrl.GetCaret().ClearAnchor();
    ctrl.SetCaretNode(ctrl.GetRoot().GetEditChild(1));
    ctrl.PasteClipboard();
    ASSERT_EQ(ctrl.GetRoot().GetChildCount(), 3);
    CEditNode* pasted = ctrl.GetRoot().GetEditChild(1);
    ASSERT_EQ(NodeTypeOf(pasted), NodeCode::EditKan);
    CEditNode* mainChar = static_cast<CEditKan*>(pasted)->GetPart1()->GetEditChild(0);
    EXPECT_EQ(Utf8Of(mainChar->GetText()), "時");
    EXPECT_FALSE(mainChar->IsCaretStop());
    // Undo takes the pastes out again.
    ctrl.Undo();
    ctrl.Undo();
    EXPECT_EQ(ctrl.GetRoot().GetChildCount(), 2);
    EXPECT_EQ(PartText(Part(2)), "|");
    // Damaged data changes nothing.
    ui.SetClipboard({{GetNodeListFormat(), std::vector<BYTE>{1, 2, 3}}});
    ctrl.PasteClipboard();
    EXPECT_EQ(PartText(Part(2)), "|");
}

TEST_F(KuntenTextCtrlTest, PastedTextTakesTheFacesOfItsCharacterClasses) {
    LOGFONTA numeric, hankaku, text;
    GetNumericFont(&numeric, TRUE);
    GetHankakuFont(&hankaku, TRUE);
    GetDefaultFont(&text, TRUE);
    struct Case {
        ExportCharMapper lookup;
        const char* kanjiFace;
    } cases[] = {{MapNothing, text.lfFaceName}, {MapKanji, "@Orvane Gaiji"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kanjiFace);
        CNodeEditCtrl::SetGaijiLookup(c.lookup);
        CaretAtEndOf(3);
        const LOGFONTA before = ctrl.GetCaret().m_InputFont;
        PutText(u"1a\r\n漢");
        ctrl.PasteClipboard();
        ASSERT_EQ(PartText(Part(3)), "1a漢|");
        EXPECT_STREQ(Part(3)->GetEditChild(0)->m_Layout.lf.lfFaceName, numeric.lfFaceName);
        EXPECT_STREQ(Part(3)->GetEditChild(1)->m_Layout.lf.lfFaceName, hankaku.lfFaceName);
        EXPECT_STREQ(Part(3)->GetEditChild(2)->m_Layout.lf.lfFaceName, c.kanjiFace);
        EXPECT_STREQ(ctrl.GetCaret().m_InputFont.lfFaceName, before.lfFaceName);
        ctrl.Undo();
        EXPECT_EQ(PartText(Part(3)), "|");
    }
}

TEST_F(KuntenTextCtrlTest, TheGaijiPaletteInsertsInItsFaceAndTheInputFormatStays) {
    CSymbolPaletteDlg palette;
    ASSERT_TRUE(palette.Create(&top, kGaijiPalette));
    palette.GetGrid().SetTarget(&ctrl);
    palette.ShowWindow(SW_SHOWNOACTIVATE);
    AfxPumpMessages();
    CaretAtEndOf(5);
    const LOGFONTA before = ctrl.GetCaret().m_InputFont;
    // The first cell of the first tab is the return mark レ in the gaiji face.
    CRect grid;
    palette.GetGrid().GetClientRect(&grid);
    QTest::mouseClick(palette.GetGrid().GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(grid.Width() / 20, grid.Height() / 16));
    ASSERT_EQ(PartText(Part(5)), "レレ|");
    const LOGFONTA& got = Part(5)->GetEditChild(1)->m_Layout.lf;
    EXPECT_STREQ(got.lfFaceName, "@Orvane Gaiji");
    EXPECT_EQ(got.lfWeight, FW_NORMAL);
    EXPECT_STREQ(ctrl.GetCaret().m_InputFont.lfFaceName, before.lfFaceName);
    EXPECT_EQ(ctrl.GetCaret().m_InputFont.lfHeight, before.lfHeight);
    palette.DestroyWindow();
}

TEST_F(KuntenTextCtrlTest, TheMouseSelectsAndItsMenuCommandsComeBack) {
    CaretAtEndOf(2);
    TypeText(W(), QString::fromUtf16(u"ビテ"));
    CEditNode* bi = Part(2)->GetEditChild(0);
    CEditNode* te = Part(2)->GetEditChild(1);
    // A click without moving puts the caret there and selects nothing.
    Drag(Center(te), Center(te));
    EXPECT_EQ(ctrl.GetCaret().m_pNode, te);
    EXPECT_EQ(ctrl.GetCaret().m_pAnchor, nullptr);
    // A drag from one character to the other selects from the first.
    Drag(Center(bi), Center(te));
    EXPECT_EQ(ctrl.GetCaret().m_pAnchor, bi);
    ASSERT_TRUE(ctrl.HasSelection());
    // The context menu on the selection: its copy comes back to the control.
    ui.AnswerPopupMenu(ID_EDITCTRL_COPY);
    QTest::mouseClick(W(), Qt::RightButton, Qt::NoModifier, Center(bi));
    AfxPumpMessages();
    ASSERT_NE(ui.Last(CScriptedUiServices::CRequest::PopupMenu), nullptr);
    std::vector<BYTE> data;
    ASSERT_TRUE(ui.GetClipboard(GetNodeListFormat(), data));
    std::vector<CEditNode*> nodes;
    ASSERT_EQ(LoadNodeList(data, &nodes), NODE_LIST_LOADED);
    EXPECT_GE(nodes.size(), 1u);
    EXPECT_EQ(Utf8Of(nodes[0]->GetText()), "ビ");
    for (CEditNode* n : nodes) delete n;
}

// The dialog's mark combos and hyphen option change the block through the history: a later undo
// or ClearHistory never meets a node that went.
TEST_F(KuntenTextCtrlTest, AMarkReplacedKeepsTheCharactersTheHistoryNames) {
    CProbeChar* probe = TypeProbe(0, u'ア');
    EXPECT_EQ(PartText(Part(0)), "「ア|");
    ctrl.SetPartText(0, CStringW(u"『"), nullptr);
    EXPECT_EQ(PartText(Part(0)), "『|");
    EXPECT_EQ(ctrl.GetCaret().m_pNode, Part(0)->GetEditChild(0));
    EXPECT_TRUE(g_alive.count(probe));
    ctrl.Undo();
    EXPECT_EQ(PartText(Part(0)), "「ア|");
    ctrl.Undo();
    EXPECT_EQ(PartText(Part(0)), "「|");
    ctrl.Redo();
    ctrl.Redo();
    EXPECT_EQ(PartText(Part(0)), "『|");
    EXPECT_TRUE(g_alive.count(probe));
    ctrl.ClearHistory();
    EXPECT_FALSE(g_alive.count(probe));
    EXPECT_EQ(g_freed, 1);
    EXPECT_EQ(PartText(Part(0)), "『|");
}

TEST_F(KuntenTextCtrlTest, TheHyphenOptionKeepsTheRemovedPartsAndTheirCharacters) {
    // Typed, undone and redone: the history remembers the character as taken out once, and the
    // punctuation part that holds it goes with the hyphen.
    CProbeChar* probe = TypeProbe(4, u'○');
    ctrl.Undo();
    ctrl.Redo();
    EXPECT_EQ(PartText(Part(4)), "○|");
    ctrl.SetFrameMode(1);
    EXPECT_EQ(Kan()->m_nFrameMode, 1);
    EXPECT_EQ(Part(4), nullptr);
    EXPECT_TRUE(g_alive.count(probe));
    ctrl.Undo();
    EXPECT_EQ(Kan()->m_nFrameMode, 0);
    EXPECT_EQ(PartText(Part(4)), "○|");
    ctrl.Redo();
    EXPECT_EQ(Kan()->m_nFrameMode, 1);
    // The part and the character inside it are both removed nodes: freed once, with the part.
    ctrl.ClearHistory();
    EXPECT_FALSE(g_alive.count(probe));
    EXPECT_EQ(g_freed, 1);
    ctrl.SetFrameMode(0);
    EXPECT_EQ(PartText(Part(4)), "|");
    EXPECT_EQ(PartText(Part(6)), "|");
}

TEST_F(KuntenTextCtrlTest, PaintsItsBorderAndThePictureOfTheBlock) {
    ctrl.UpdateWindow();
    AfxPumpMessages();
    EXPECT_TRUE(ctrl.TakePainted());
    EXPECT_FALSE(ctrl.TakePainted());
    const QImage image = ctrl.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    struct Pixel {
        int x, y;
        QRgb rgb;
    } pixels[] = {
        {w / 2, 0, qRgb(128, 128, 128)},     {0, h / 2, qRgb(128, 128, 128)},
        {w / 2, 1, qRgb(0, 0, 0)},           {1, h / 2, qRgb(0, 0, 0)},
        {w / 2, h - 1, qRgb(255, 255, 255)}, {w - 1, h / 2, qRgb(255, 255, 255)},
        {w / 2, h - 2, qRgb(192, 192, 192)}, {w - 2, h / 2, qRgb(192, 192, 192)},
    };
    for (const Pixel& p : pixels) EXPECT_EQ(image.pixel(p.x, p.y), p.rgb) << p.x << "," << p.y;
    EXPECT_TRUE(AfxSaveWindowImage(&top, "kunten_text_ctrl.png"));
    ctrl.SetFrameMode(1);
    AfxPumpMessages();
    EXPECT_TRUE(AfxSaveWindowImage(&top, "kunten_text_ctrl_hyphen.png"));
}

} // namespace
