// Formula labels inside the figure document's XML: the label's text goes out as the figure's
// math line and comes back through the reader into the label, unchanged.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/objects/DrawObj.h"
#include "model/edit/NodeCodes.h"
#include "model/formula/EditMath.h"
#include "platform/afx/MemFile.h"
#include "tests/figure_editor/app/GorvanProfileTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LabelInFigure : public GorvanProfileTest {
protected:
    std::string Store(CGorvanDoc& doc) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.m_pDocument = &doc;
            doc.Serialize(ar);
            ar.Close();
        }
        std::string bytes((size_t)file.GetLength(), '\0');
        file.SeekToBegin();
        if (!bytes.empty()) file.Read(&bytes[0], (UINT)bytes.size());
        return bytes;
    }
    void Load(CGorvanDoc& doc, const std::string& text) {
        std::vector<BYTE> bytes(text.begin(), text.end());
        CMemFile file(bytes.data(), (UINT)bytes.size());
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
        ar.Close();
    }
    // A formula label (group 11, kind 2) holding the label text of the formula.
    void AddLabel(CGorvanDoc& doc, const char* xml) {
        CEditEditMath formula;
        ASSERT_EQ(formula.SetMathXml(xml), 1);
        CString text;
        ASSERT_GT(formula.GetMathXml(text), 0);
        const CRect box(10, 20, 110, 70);
        CDrawObj* p = new CDrawRect(box, box.TopLeft(), CPoint(box.right, box.top),
                                    CPoint(box.left, box.bottom), box.BottomRight());
        p->m_nGroup = 11;
        p->m_nSubkind = 2;
        p->m_strMath = text;
        p->m_dispMath.SetMathXml(text);
        doc.Add(p);
    }
    CDrawObj* First(CGorvanDoc& doc) {
        CObList* list = doc.GetFigureList();
        return list->GetCount() > 0 ? static_cast<CDrawObj*>(list->GetHead()) : nullptr;
    }
};

} // namespace

TEST_F(LabelInFigure, ASquareWritesReadsAndWritesTheSameMathLine) {
    CGorvanDoc doc;
    AddLabel(doc, "<math><msup><mrow><mi>x</mi></mrow><mrow><mn>2</mn></mrow></msup></math>");
    const std::string label = First(doc)->m_strMath.str();
    const std::string first = Store(doc);
    EXPECT_NE(first.find("\t\t" + label + "\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("<strings "), std::string::npos);
    EXPECT_NE(first.find("<charfont "), std::string::npos);

    // The reader rebuilds the line in the DOM's own quoting; from then on it stays the same, and
    // the label writes its own text again.
    CGorvanDoc copy;
    Load(copy, first);
    CDrawObj* read = First(copy);
    ASSERT_NE(read, nullptr);
    const std::string second = Store(copy);
    CGorvanDoc again;
    Load(again, second);
    EXPECT_EQ(Store(again), second);
    EXPECT_EQ(First(again)->m_strMath.str(), read->m_strMath.str());
    CString relabelled;
    read->m_dispMath.GetMathXml(relabelled);
    EXPECT_EQ(relabelled.str(), label);
    EXPECT_NE(second.find("<strings "), std::string::npos);
    EXPECT_NE(second.find("<charfont "), std::string::npos);
    // The label's display formula is the square again.
    ASSERT_GT(read->m_dispMath.GetChildCount(), 0);
    CEditNode* formula = read->m_dispMath.GetEditChild(0);
    ASSERT_GT(formula->GetChildCount(), 0);
    EXPECT_EQ((DWORD)formula->GetEditChild(0)->GetType(), NodeCode::EditSuper);
}

TEST_F(LabelInFigure, ALessThanSignSurvivesAsCdataAndAsAnEscapeInTheRebuiltText) {
    CGorvanDoc doc;
    AddLabel(doc, "<math><mi>x</mi><mo>&lt;</mo><mn>1</mn></math>");
    const std::string label = First(doc)->m_strMath.str();
    EXPECT_NE(label.find("<![CDATA[<]]>"), std::string::npos) << label;
    const std::string first = Store(doc);
    EXPECT_NE(first.find("<![CDATA[<]]>"), std::string::npos) << first;

    CGorvanDoc copy;
    Load(copy, first);
    CDrawObj* read = First(copy);
    ASSERT_NE(read, nullptr);
    const std::string rebuilt = read->m_strMath.str();
    EXPECT_NE(rebuilt.find("&lt;"), std::string::npos) << rebuilt;
    CEditNode* formula = read->m_dispMath.GetEditChild(0);
    ASSERT_GE(formula->GetChildCount(), 3);
    EXPECT_EQ(formula->GetEditChild(1)->GetText(), CStringW(u"<"));
    // The label writes the same text as the one that went out.
    CString again;
    read->m_dispMath.GetMathXml(again);
    EXPECT_EQ(again.str(), label);
}
