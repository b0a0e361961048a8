// The formula (.qmi) and kunten (.qmh) document forms: cp932 bytes with the exact declaration,
// the frame's root id, the block container's ids, inline text, pictures, and the exports'
// temporary names.
#include "tests/storage/SaveTestUtil.h"

#include "model/core/Switches.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/textparts/EditKan.h"

#include <gtest/gtest.h>

using namespace savetest;

namespace {

// The form's text as UTF-8 after the declaration line.
std::string Body(const std::string& bytes) {
    // The marker "?>\r\n" is four bytes long, so at + 4 is the first byte after the declaration's
    // line break. Without the marker the result is empty, which makes the callers' comparisons
    // fail instead of matching by chance.
    const size_t at = bytes.find("?>\r\n");
    return at == std::string::npos ? std::string() : Utf8(CStringW(bytes.substr(at + 4).c_str()));
}

// The single quotes and the closing CRLF are part of the expected bytes; this is compared with the
// raw file, before any conversion to UTF-8.
const char kDeclaration[] = "<?xml version='1.0' encoding='Shift-JIS'?>\r\n";

// A block container holding one line with one formula, as an export builds it.
std::unique_ptr<CFoBlockContainerNode> FormulaTree(CPrintStorage& storage, int width, int height) {
    // The part is a local and is gone once this returns, while the callers go on to save the box.
    // The nodes that BuildElements puts into the box therefore must not depend on the part.
    CEditSentence part;
    CEditMath* formula = new CEditMath;
    formula->AppendChild(new CEditMathChar(u'x'));
    // Each level needs its own end mark: CEditMathCR closes the formula's row and CEditCR, below,
    // closes the paragraph around it.
    formula->AppendChild(new CEditMathCR);
    part.AppendChild(formula);
    part.AppendChild(new CEditCR);
    std::unique_ptr<CFoBlockContainerNode> box(new CFoBlockContainerNode);
    // Sizes are in hundredths of a millimetre: 4200 by 900 is written as 42mm by 9mm.
    box->m_nWidth = width;
    box->m_nHeight = height;
    CWriteContext ctx;
    storage.BuildElements(&part, box.get(), &ctx);
    return box;
}

} // namespace

TEST(DocumentForm, FormulaFileBytesAndAnswerDisplay) {
    const std::string dir = storagetest::FreshFolder();
    // Both passes write to the same two paths, so the hidden pass also has to replace the files
    // left by the shown pass.
    for (int shown : {1, 0}) {
        SCOPED_TRACE(shown ? "answers shown" : "answers hidden");
        // The switch is a global and is set before the tree is built and saved, so both steps see
        // the same value.
        ShowInlineAnswers = shown;
        CPrintStorage storage;
        auto tree = FormulaTree(storage, 4200, 900);
        ASSERT_TRUE(storage.SaveMathFile(tree.get(), (dir + "f.qmi").c_str()));
        const std::string bytes = ReadBytes(dir + "f.qmi");
        // rfind with position 0 can match only at the very start, so a result of 0 means "begins
        // with".
        EXPECT_EQ(bytes.rfind(kDeclaration, 0), 0u);
        // Hiding the answers changes only the root's start tag, which gains the id; the rest of
        // the expected text is the same in both passes.
        const std::string root =
            shown ? "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" version=\"1.0\">"
                  : "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" version=\"1.0\" "
                    "id=\"cyukaiinvisible\">";
        // The expected text stops inside the mathfamily attribute, so its value and everything
        // after it are left open. A mismatch prints the whole body.
        EXPECT_EQ(Body(bytes).rfind(root +
                                        "<fo:block-container width=\"42mm\" height=\"9mm\" id=\"converted\">"
                                        "<fo:block text-align=\"left\"><fo:instream-foreign-object><math><mi "
                                        "mathfamily=\"",
                                    0),
                  0u)
            << Body(bytes);
        // Kunten files never carry the id.
        ASSERT_TRUE(storage.SaveKanbunFile(tree.get(), (dir + "k.qmh").c_str()));
        // The prefix runs over the end of the root tag into the block container, so an id on the
        // root would break the match. It matters most in the pass with hidden answers, where the
        // formula file made from the same tree does have one.
        EXPECT_EQ(Body(ReadBytes(dir + "k.qmh"))
                      .rfind("<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" "
                             "version=\"1.0\"><fo:block-container",
                             0),
                  0u);
    }
    // The last pass leaves the switch at 0, and later tests in this process share it.
    // ContentIsWrittenInline, for one, needs a root without the id.
    ShowInlineAnswers = 1;
}

// Each case fills an empty container by hand, saves it and compares everything after the root's
// start tag, so unexpected extra output fails as well as missing output.
TEST(DocumentForm, ContentIsWrittenInline) {
    struct Case {
        const char* what;
        std::function<void(CFoBlockContainerNode*)> build;
        // Chooses the save method in the loop below: TRUE for SaveKanbunFile, FALSE for
        // SaveMathFile.
        BOOL kanbun;
        const char* body; // after the root's start tag
    } cases[] = {
        {"no size, no id",
         [](CFoBlockContainerNode* b) { AddInline(Add<CFoBlockNode>(b, ELEM_FO_BLOCK), u"x<y"); }, FALSE,
         "<fo:block-container><fo:block text-align=\"left\"><fo:inline font-family=\"ＭＳ Ｐ明朝\" "
         "font-size=\"10.5pt\"><![CDATA[x<y]]></fo:inline></fo:block></fo:block-container></fo:root>"},
        {"text box keeps its id",
         [](CFoBlockContainerNode* b) {
             // Setting the kind is enough to get the id gai0011. The size 1000 by 2000 becomes
             // 10mm by 20mm, and with no children the container is written as a self-closing
             // element.
             b->m_nTemplateKind = TEMPLATE_GAI;
             b->m_nWidth = 1000;
             b->m_nHeight = 2000;
         },
         FALSE, "<fo:block-container width=\"10mm\" height=\"20mm\" id=\"gai0011\"/></fo:root>"},
        {"picture",
         [](CFoBlockContainerNode* b) {
             CFoExternalGraphicNode* g =
                 Add<CFoExternalGraphicNode>(Add<CFoBlockNode>(b, ELEM_FO_BLOCK), ELEM_FO_EXTERNAL_GRAPHIC);
             // The file name ends up on a nested img element, while the graphic's own src holds
             // the expression {img[1]/@src} that points to that child.
             g->m_strSrc = "p-01.png";
             g->m_size.m_first = 1000;
             g->m_size.m_second = 1000;
         },
         FALSE,
         "<fo:block-container><fo:block text-align=\"left\"><fo:external-graphic src=\"{img[1]/@src}\" "
         "width=\"10mm\" height=\"10mm\"><img src=\"p-01.png\"/></fo:external-graphic></fo:block>"
         "</fo:block-container></fo:root>"},
        {"score marks and numbers leave empty objects",
         [](CFoBlockContainerNode* b) {
             // The two marks themselves write nothing, but the foreign objects around them stay as
             // empty elements, one for each mark.
             CFoBlockNode* block = Add<CFoBlockNode>(b, ELEM_FO_BLOCK);
             Add<CHaiNode>(Add<CFoInstreamForeignObjectNode>(block, ELEM_FO_INSTREAM_FOREIGN_OBJECT),
                           ELEM_HAI);
             Add<CDnoNode>(Add<CFoInstreamForeignObjectNode>(block, ELEM_FO_INSTREAM_FOREIGN_OBJECT),
                           ELEM_DNO);
         },
         FALSE,
         "<fo:block-container><fo:block text-align=\"left\"><fo:instream-foreign-object/>"
         "<fo:instream-foreign-object/></fo:block></fo:block-container></fo:root>"},
        {"in-text answer: id and path, no data element",
         [](CFoBlockContainerNode* b) {
             // The kind set on the inline container yields the id cyukai0011, and its content is
             // written in place as an ordinary nested block.
             CFoInlineContainerNode* a =
                 Add<CFoInlineContainerNode>(Add<CFoBlockNode>(b, ELEM_FO_BLOCK), ELEM_FO_INLINE_CONTAINER);
             a->m_nTemplateKind = TEMPLATE_CYUKAI;
             AddInline(Add<CFoBlockNode>(a, ELEM_FO_BLOCK), u"答");
         },
         FALSE,
         "<fo:block-container><fo:block text-align=\"left\"><fo:inline-container id=\"cyukai0011\">"
         "<fo:block text-align=\"left\"><fo:inline font-family=\"ＭＳ Ｐ明朝\" "
         "font-size=\"10.5pt\">答</fo:inline>"
         "</fo:block></fo:inline-container></fo:block></fo:block-container></fo:root>"},
        {"a formula in a kanbun file leaves no trace",
         [](CFoBlockContainerNode* b) {
             // Here the foreign object disappears along with the formula, unlike the score marks
             // above. The runs before and after it stay two separate inlines and are not merged.
             CFoBlockNode* block = Add<CFoBlockNode>(b, ELEM_FO_BLOCK);
             AddInline(block, u"前");
             Add<CMathNode>(Add<CFoInstreamForeignObjectNode>(block, ELEM_FO_INSTREAM_FOREIGN_OBJECT),
                            ELEM_MATH);
             AddInline(block, u"後");
         },
         TRUE,
         "<fo:block-container><fo:block text-align=\"left\"><fo:inline font-family=\"ＭＳ Ｐ明朝\" "
         "font-size=\"10.5pt\">前</fo:inline><fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\">後"
         "</fo:inline></fo:block></fo:block-container></fo:root>"},
    };
    const std::string dir = storagetest::FreshFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPrintStorage storage;
        CFoBlockContainerNode box;
        c.build(&box);
        // The name ends in .qmi for the kanbun case too; the form written depends on the method
        // called.
        const std::string path = dir + "x.qmi";
        ASSERT_TRUE(c.kanbun ? storage.SaveKanbunFile(&box, path.c_str())
                             : storage.SaveMathFile(&box, path.c_str()));
        const std::string body = Body(ReadBytes(path));
        // The marker includes the closing bracket, so it is found only when version is the root's
        // last attribute. A formula file saved with hidden answers has an id there and would stop
        // at the assertion below.
        const size_t start = body.find("version=\"1.0\">");
        ASSERT_NE(start, std::string::npos);
        // The marker is 14 characters long, so start + 14 is the first character after the root
        // tag. The file must end with one CRLF after the closing root tag.
        EXPECT_EQ(body.substr(start + 14), std::string(c.body) + "\r\n");
    }
}

TEST(DocumentForm, FailuresWriteNothing) {
    const std::string dir = storagetest::FreshFolder();
    CPrintStorage storage;
    CFoBlockContainerNode box;
    // A node of kind 0 makes the save fail. The call has to report that and also leave no file
    // behind under the target name.
    box.AppendChild(new CQMXMLNode(0));
    EXPECT_FALSE(storage.SaveMathFile(&box, (dir + "bad.qmi").c_str()));
    EXPECT_FALSE(storagetest::Exists(dir + "bad.qmi"));
    // A null tree has to be answered with FALSE.
    EXPECT_FALSE(storage.SaveKanbunFile(nullptr, (dir + "bad.qmh").c_str()));
}

TEST(DocumentForm, ExportTemporaryNames) {
    const std::string dir = storagetest::FreshFolder();
    // Pointing TMPDIR at a fresh folder makes the directory part of the generated path
    // predictable, so it can be checked below.
    setenv("TMPDIR", dir.c_str(), 1);
    for (const char* kind : {"QMI", "QMH"}) {
        CString path;
        // The third letter tells the kinds apart: "QMI"[2] is 'I' and selects .QMI, and "QMH"
        // selects .QMH.
        ASSERT_TRUE(MakeDocumentFormTempPath(kind, kind[2] == 'I' ? ".QMI" : ".QMH", &path));
        const std::string p = path.str();
        const std::string name = p.substr(p.find_last_of('/') + 1);
        EXPECT_EQ(p.substr(0, dir.size()), dir);
        EXPECT_EQ(name.substr(0, 3), kind);
        EXPECT_EQ(name.substr(name.size() - 4), std::string(".") + kind);
        // The whole name has to be free of lower-case letters, including the part generated
        // between the prefix and the extension.
        for (char c : name) EXPECT_FALSE(c >= 'a' && c <= 'z') << name;
        // Only a name is produced; no file may exist at that path when the call returns.
        EXPECT_FALSE(storagetest::Exists(p));
    }
    // The variable belongs to the whole process, so it is removed before other tests run.
    unsetenv("TMPDIR");
}
