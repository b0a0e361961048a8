// What the editing commands leave in the saved print file: in-text answers as their data
// elements, underline serial numbers as their attributes, question numbers with their type
// letters and page breaks as their block containers; and the file opens again with all of them.
#include "model/sheet/EditMonno.h"
#include "model/textparts/EditCyukai.h"
#include "platform/xml/XmlDom.h"
#include "storage/SaveSupport.h"
#include "tests/sheet_editor/view/ViewCommandTest.h"

namespace {

using viewtest::ViewCommandTest;

class CommandSaveTest : public ViewCommandTest {
protected:
    IXMLDOMDocument2Ptr LoadXml(const std::string& path) {
        IXMLDOMDocument2Ptr dom = CreateXmlDocument();
        EXPECT_TRUE(dom->load(CStringW(path.c_str()).GetString())) << path;
        dom->setProperty(u"SelectionNamespaces", u"xmlns:fo='http://www.w3.org/1999/XSL/Format' "
                                                 u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'");
        return dom;
    }
    static std::string Attr(const IXMLDOMNodePtr& node, const char16_t* name) {
        IXMLDOMElementPtr element = node;
        if (!element) return "(none)";
        const std::optional<std::u16string> value = element->getAttribute(name);
        return value ? sheetdump::Utf8(*value) : "(none)";
    }
    static int Count(const IXMLDOMDocument2Ptr& dom, const char16_t* xpath) {
        IXMLDOMNodeListPtr list = dom->selectNodes(xpath);
        return list ? (int)list->length() : -1;
    }
};

TEST_F(CommandSaveTest, TheCommandsEffectsReachTheFileAndComeBack) {
    OpenParts({{1, 0, 1, u"abcdef"}, {1, 1, 1, u"sub"}, {2, 0, 1, u"second"}});
    // Numbers in the big question's and the small question's text, in styles 4 and 9.
    CaretIn("abcdef");
    Command(ID_INSERT_BIG_NUMBER);
    CaretIn("sub");
    Command(ID_INSERT_SMALL_NUMBER);
    ui.AnswerModal(IDOK, [](CWnd& d) {
        for (UINT radio : {3004u, 3109u}) QTest::mouseClick(d.GetDlgItem(radio)->GetWidget(), Qt::LeftButton);
    });
    Command(ID_QUESTION_NUMBER_FORMAT);
    // "cd" an in-text answer in brackets, "ef" numbered and underlined.
    CEditNode* part = Part("abcdef");
    Select(part, FindChar(u"c")->GetIndexInParent(), FindChar(u"d")->GetIndexInParent());
    Command(ID_BRACKET_CONVERT);
    Select(part, FindChar(u"e")->GetIndexInParent(), FindChar(u"f")->GetIndexInParent());
    Command(ID_INSERT_UNDERLINE_NUMBER);
    // A page break before the second question.
    CaretIn("second");
    Command(ID_INSERT_PAGE_BREAK);
    ASSERT_EQ(Outline(), "1.0.1:ab(cd|)ef| 1.1.1:sub| break 2.0.1:second|");

    // How the sheet shows them: numbers, brackets, the red answer, the numbered underline and the
    // page break's marker.
    SavePng(Grab().copy(0, 0, 420, 240), "sheet_view_commands");

    const std::string path = m_folder + "saved.qmp";
    ASSERT_TRUE(doc->SaveFile(path.c_str()));
    IXMLDOMDocument2Ptr dom = LoadXml(path);
    // The answer is a data element of its part, holding its own text run.
    IXMLDOMNodePtr answer = dom->selectSingleNode(u"/print/dmon[1]/mon/dai/cyukai");
    ASSERT_TRUE(answer);
    EXPECT_EQ(sheetdump::Utf8(answer->text()), "cd");
    EXPECT_EQ(Count(dom, u"//fo:inline-container[starts-with(@id, 'cyukai')]"), 1);
    // Question numbers carry their style as a letter.
    EXPECT_EQ(Attr(dom->selectSingleNode(u"/print/dmon[1]/mon/dai/dno"), u"type"), "e");
    EXPECT_EQ(Attr(dom->selectSingleNode(u"/print/dmon[1]/smon[1]/dai/no"), u"type"), "j");
    // The numbered runs carry the serial-number attributes with their underline.
    IXMLDOMNodePtr numbered = dom->selectSingleNode(u"//fo:inline[@bango-type]");
    ASSERT_TRUE(numbered);
    EXPECT_EQ(Attr(numbered, u"bango-type"), "maru");
    EXPECT_EQ(Attr(numbered, u"bango-font-size"), "5pt");
    EXPECT_EQ(Attr(numbered, u"text-decoration"), "underline");
    // The page break is a block container of the flow, between the parts it separates.
    IXMLDOMNodeListPtr flow = dom->selectNodes(u"//fo:flow/*");
    ASSERT_TRUE(flow);
    std::string order;
    for (LONG i = 0; i < flow->length(); ++i) {
        IXMLDOMNodePtr n = flow->item(i);
        const std::string select = Attr(n, u"select");
        order += select != "(none)" ? select : Attr(n, u"id") + "/" + Attr(n, u"break-after");
        order += " ";
    }
    EXPECT_EQ(order,
              "/print/dmon[1]/mon/dai /print/dmon[1]/smon[1]/dai kaipage0011/page /print/dmon[2]/mon/dai ");

    // The saved file opens with all of it.
    StartOver();
    OpenWindow();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    view->OnInitialUpdate();
    EXPECT_EQ(Outline(), "1.0.1:ab(cd|)ef| 1.1.1:sub| break 2.0.1:second|");
    CEditNode* loadedAnswer = Find(NodeCode::EditCyukai);
    ASSERT_NE(loadedAnswer, nullptr);
    EXPECT_EQ(Text(loadedAnswer), "cd|");
    for (const char16_t* c : {u"e", u"f"}) {
        CEditNode* n = FindChar(c);
        EXPECT_EQ(n->m_BangoAttr.m_type, 1);
        EXPECT_EQ(n->m_DecorationAttr.m_underlineKind, 1);
    }
    EXPECT_EQ(FindChar(u"b")->m_BangoAttr.m_type, 0);
    auto* big = static_cast<CEditNumberBase*>(Find(NodeCode::EditDmonno));
    auto* small = static_cast<CEditNumberBase*>(Find(NodeCode::EditMonno));
    ASSERT_TRUE(big && small);
    EXPECT_EQ(big->m_nStyle, 4);
    EXPECT_EQ(small->m_nStyle, 9);
}

} // namespace
