// A vertical sheet of kanbun blocks in the sheet view: the blocks, their parts' texts and the
// sheet's history, as the kanbun command tests read them.
#pragma once
#include "model/textparts/EditKan.h"
#include "tests/sheet_editor/view/ViewInputTest.h"

#include <string>
#include <vector>

namespace kanbuntest {

using printsample::CPartWriter;

class KanbunViewTest : public viewtest::ViewInputTest {
protected:
    // One paragraph: 「学」 with all its marks, plain text, then 而 hyphenated to 時, then 習.
    void OpenBlocks() {
        OpenText(
            [](CPartWriter& w) {
                w.m_face = u"@ＭＳ Ｐ明朝"; // the vertical face of a vertical sheet
                w.Kanbun(false, u"学", u"ビテ", u"マナ", u"レ", u"「", u"○", u"」")
                    .Text(u"子曰")
                    .Kanbun(true, u"而", u"シテ", u"", u"二")
                    .Kanbun(false, u"時", u"ニ", u"", u"一")
                    .Kanbun(false, u"習", u"", u"", u"")
                    .EndLine();
            },
            true);
    }
    // The kanbun blocks of the sheet in order.
    std::vector<CEditKan*> Blocks() {
        std::vector<CEditKan*> out;
        std::function<void(CEditNode*)> walk = [&](CEditNode* n) {
            if (NodeTypeOf(n) == NodeCode::EditKan) out.push_back(static_cast<CEditKan*>(n));
            for (int i = 0; i < n->GetChildCount(); ++i) walk(n->GetEditChild(i));
        };
        walk(Sheet());
        return out;
    }
    CEditKan* Block(int i) { return Blocks().at((size_t)i); }
    // The part's characters, line breaks written "|"; "-" for a part the form lacks.
    std::string PartText(CEditKan* kan, int part) {
        CEditNode* p = nullptr;
        switch (part) {
        case 0:
            p = kan->GetPart0();
            break;
        case 1:
            p = kan->GetPart1();
            break;
        case 2:
            p = kan->GetPart2();
            break;
        case 3:
            p = kan->GetPart3();
            break;
        case 4:
            p = kan->GetPart4();
            break;
        case 5:
            p = kan->GetPart5();
            break;
        case 6:
            p = kan->GetPart6();
            break;
        }
        return p ? Text(p) : "-";
    }
    // All seven parts, "/" between them.
    std::string Parts(CEditKan* kan) {
        std::string s;
        for (int i = 0; i < 7; ++i) s += (i ? "/" : "") + PartText(kan, i);
        return s;
    }
};

} // namespace kanbuntest
