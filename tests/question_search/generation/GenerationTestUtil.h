// What the generation's tests share: print files in the question search's style written into
// the test's folder, and the parts of a print file read back with the DOM.
#pragma once
#include "question_search/generation/QmpLayout.h"
#include "tests/storage/support/PrintFileSamples.h"
#include "tests/storage/support/TestFiles.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gentest {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char arg0[] = "test_question_generation";
        static char* argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
    }
};
inline ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// A question element: its big question and its small question (0 for the big question's own).
struct Question {
    int big, small;
};

// A sheet as the search writes it: each question's four parts in turn, the part's text naming
// it ("1.0.dai"), boxes as given (by question and kind), text boxes before the questions named.
struct SheetSpec {
    std::vector<Question> questions;
    std::vector<int> textBoxBefore; // indexes into questions; questions.size() for the end
    std::u16string boxAttrs;        // on every part's box
};

inline std::string Name(int big, int small, int kind) {
    static const char* const kNames[] = {"dai", "ran", "kai", "setsu"};
    return std::to_string(big) + "." + std::to_string(small) + "." + kNames[kind];
}

inline printsample::CPrintFileBuilder Sheet(const SheetSpec& spec) {
    printsample::CPrintFileBuilder b(printsample::Style::Search);
    b.m_program = u"Ulmarc";
    int box = 0;
    auto boxesBefore = [&](size_t at) {
        for (int i : spec.textBoxBefore)
            if ((size_t)i == at) {
                printsample::CPartWriter t;
                t.Text(u"box" + printsample::N(++box)).EndLine();
                b.TextBox(t);
            }
    };
    for (size_t q = 0; q < spec.questions.size(); ++q) {
        boxesBefore(q);
        for (int k = 0; k < 4; ++k) {
            printsample::CPartWriter w;
            const Question& x = spec.questions[q];
            w.Text(printsample::U(Name(x.big, x.small, k).c_str())).EndLine();
            b.Part(x.big, x.small, k + 1, w, spec.boxAttrs);
        }
        b.m_ids.push_back({{1, 1, 0, 0, 0, 0}, 1000 + spec.questions[q].big, spec.questions[q].small, 0});
    }
    boxesBefore(spec.questions.size());
    return b;
}

inline std::string Folder() {
    return storagetest::FreshFolder();
}

inline std::string Write(const std::string& path, const std::u16string& text) {
    storagetest::WriteUtf16File(path, text);
    return path;
}

inline std::string Write(const std::string& path, const printsample::CPrintFileBuilder& b) {
    return Write(path, b.Build());
}

inline std::string Utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? (char)c : '?';
    return out;
}

// The flow's children, one a line: "1.0.dai" for a part entry, "gai[1]" for a text box, the id
// of a page break.
inline std::string Flow(const IXMLDOMDocument2Ptr& dom) {
    std::string s;
    IXMLDOMNodePtr flow = dom->selectSingleNode(u"//fo:flow");
    if (!flow) return "(no flow)";
    for (IXMLDOMNodePtr c = flow->firstChild(); c; c = c->nextSibling()) {
        std::string select = Utf8(qmp::AttributeOf(c, u"select", u""));
        if (select.empty()) {
            s += Utf8(qmp::AttributeOf(c, u"id", u"?")) + "\n";
            continue;
        }
        int big = 0, small = 0;
        char name[16] = "";
        const std::string last = select.substr(select.rfind('/') + 1);
        const int kind = PartKind(printsample::U(last.c_str()));
        if (kind >= 0 && std::sscanf(select.c_str(), "/print/dmon[%d]/mon/%15s", &big, name) == 2)
            s += Name(big, 0, kind) + "\n";
        else if (kind >= 0 &&
                 std::sscanf(select.c_str(), "/print/dmon[%d]/smon[%d]/%15s", &big, &small, name) == 3)
            s += Name(big, small, kind) + "\n";
        else
            s += last + "\n";
    }
    return s;
}

inline std::string Flow(const std::string& path) {
    IXMLDOMDocument2Ptr dom = qmp::LoadDocument(path.c_str());
    return dom ? Flow(dom) : "(not loaded)";
}

// The part entries of questions in turn, each with its four parts.
inline std::string QuestionOrder(const std::vector<Question>& qs) {
    std::string s;
    for (const Question& q : qs)
        for (int k = 0; k < 4; ++k) s += Name(q.big, q.small, k) + "\n";
    return s;
}

// One attribute of every element the path selects, one a line ("-" where it is missing).
inline std::string Attributes(const std::string& path, const char16_t* xpath, const char16_t* name) {
    IXMLDOMDocument2Ptr dom = qmp::LoadDocument(path.c_str());
    if (!dom) return "(not loaded)";
    std::string s;
    IXMLDOMNodeListPtr nodes = dom->selectNodes(xpath);
    for (LONG i = 0; i < nodes->length(); ++i) s += Utf8(qmp::AttributeOf(nodes->item(i), name, u"-")) + " ";
    return s;
}

} // namespace gentest
