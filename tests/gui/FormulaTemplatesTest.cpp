/*
 * Checks the node trees that formula template ids build, and the pictures made for the picker.
 * BuildTemplate passes a math font of a given height to BuildFormulaTemplate and takes ownership
 * of the nodes it returns; Rows then flattens the children of one node into text, so a whole
 * layout compares as a string. Tests that look at faces create the GDI resources first. The
 * remaining tests compare the two template styles, try ids that have no template, and draw the
 * picker groups onto one image.
 */
#include <gtest/gtest.h>

#include "gui/FormulaTemplates.h"
#include "gui/PickerTables.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/GdiResourceSet.h"
#include "model/edit/NodeCodes.h"
#include "model/formula/EditFenced.h"
#include "model/formula/EditMatrix.h"
#include "model/formula/EditUnderover.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <string>

namespace {

// Only the height differs from the math font. It is negative, which in a LOGFONT means character
// height rather than cell height.
LOGFONTA Input(LONG height) {
    LOGFONTA lf;
    GetMathFont(&lf);
    lf.lfHeight = height;
    return lf;
}

// Owns the inserted top-level nodes. The pointer from operator[] is borrowed and ends with this
// object.
struct Built {
    std::vector<std::unique_ptr<CEditNode>> nodes;
    bool ok = false;
    CEditNode* operator[](size_t i) const { return nodes[i].get(); }
};

// The default height is 10.5 points. Rows and columns matter to templates sized by the caller,
// such as 235; those of fixed size, such as 229, work with zeros.
Built BuildTemplate(UINT id, LONG height = -371, int rows = 0, int columns = 0,
                    FormulaTemplateStyle style = TEMPLATES_OF_SHEET) {
    std::vector<CEditNode*> raw;
    Built b;
    b.ok = BuildFormulaTemplate(id, Input(height), rows, columns, raw, style);
    // The builder hands over raw pointers. They are wrapped whatever it returned, so nodes left by
    // a failed call would be freed too.
    for (CEditNode* p : raw) b.nodes.emplace_back(p);
    return b;
}

// The children of a node as type codes with their heights, "cr" for a line break.
std::string Rows(CEditNode* p) {
    std::string out;
    for (int i = 0; i < p->GetChildCount(); ++i) {
        // Only direct children are listed, so a nested structure is just "node" with its own
        // height. A full-size base break followed by two script breaks reads "cr210 cr120 cr120",
        // as for id 196.
        CEditNode* c = p->GetEditChild(i);
        const DWORD t = (DWORD)c->GetType();
        if (!out.empty()) out += ' ';
        if (t == NodeCode::EditMathCR)
            out += "cr";
        else if (t == NodeCode::EditMathChar)
            out += std::string(1, (char)c->GetText().GetAt(0));
        else
            out += "node";
        out += std::to_string(-c->m_Layout.lf.lfHeight);
    }
    return out;
}

TEST(FormulaTemplates, BuildWhatTheirCommandsInsert) {
    // One row for each id: the type of the first inserted node, the number of top-level nodes and
    // the Rows text of the first. Ids such as 219 insert three separate characters instead of one
    // structure.
    struct Case {
        UINT id;
        DWORD type;   // of the first node
        size_t count; // nodes inserted
        const char* rows;
    };
    // Input height 210: scripts are 120.
    const Case cases[] = {
        {159, NodeCode::EditFenced, 1, "cr210"},
        {180, NodeCode::EditFrac, 1, "cr210 cr210"},
        {182, NodeCode::EditMathChar, 1, ""},
        {183, NodeCode::EditRoot, 1, "cr120 cr210"},
        {184, NodeCode::EditSqrt, 1, "cr210"},
        {185, NodeCode::EditLongdiv, 1, "cr210"},
        {186, NodeCode::EditLongdiv, 1, "cr210"},
        {187, NodeCode::EditMatrix, 1, "cr210 cr210 cr210 node210 cr210"},
        {191, NodeCode::EditPresuper, 1, "cr120 cr210"},
        {196, NodeCode::EditSubsup, 1, "cr210 cr120 cr120"},
        {200, NodeCode::EditMulti, 1, "cr120 cr120 cr210 cr120 cr120"},
        {204, NodeCode::EditSuper, 1, "cr210 \xE2\x80\xB2"}, // checked below: the prime
        {207, NodeCode::EditOver, 1, ""},
        {208, NodeCode::EditSigma, 1, ""},
        {209, NodeCode::EditSigma, 1, ""},
        {213, NodeCode::EditSigmaSubsup, 1, "cr120 cr120"},
        {214, NodeCode::EditIntegral, 1, ""},
        {218, NodeCode::EditSubsup, 1, "node210 cr210 cr120 cr120"},
        {219, NodeCode::EditMathChar, 3, ""},
        {220, NodeCode::EditUnder, 1, "l210 i210 m210 cr210 cr120"},
        {222, NodeCode::EditSuper, 1, "s210 i210 n210 cr210 cr120"},
        {227, NodeCode::EditMathChar, 3, ""},
        {228, NodeCode::EditSub, 1, "l210 o210 g210 cr210 cr120"},
        {234, NodeCode::EditMatrix, 1, "cr210 cr210 cr210 cr210 cr210 cr210 cr210 cr210 cr210"},
        {238, NodeCode::EditMathChar, 1, ""},
        {241, NodeCode::EditUnder2, 1, "cr210"},
        {246, NodeCode::EditOUnderover, 1, "cr120 cr120"},
        {391, NodeCode::EditOPresubSub, 1, "cr120 cr120"},
        {393, NodeCode::EditPresubSub, 1, "cr120 cr210 cr120"},
        {431, NodeCode::EditFenced, 1, "node210 cr210"},
    };
    for (const Case& c : cases) {
        Built b = BuildTemplate(c.id, -210);
        ASSERT_TRUE(b.ok) << c.id;
        ASSERT_EQ(b.nodes.size(), c.count) << c.id;
        EXPECT_EQ((DWORD)b[0]->GetType(), c.type) << c.id;
        // Rows narrows a character to one byte, so the prime of 204, U+2032, cannot come out as
        // the UTF-8 text in the table; the next test reads it directly. The rows of 207 are
        // compared between the two styles further down.
        if (c.id != 204 && c.id != 207) {
            EXPECT_EQ(Rows(b[0]), c.rows) << c.id;
        }
    }
}

TEST(FormulaTemplates, MarksFencesAndSizesFollowTheTable) {
    CreateGdiResources(); // faces are set from the installed fonts
    // Script rows come out at 120 for this input, so the -210 expected below shows that the prime
    // is not shrunk with them.
    Built prime = BuildTemplate(204, -210);
    ASSERT_EQ(prime[0]->GetChildCount(), 3);
    EXPECT_EQ(prime[0]->GetEditChild(1)->GetText().GetAt(0), u'′');
    EXPECT_EQ(prime[0]->GetEditChild(1)->m_Layout.lf.lfHeight, -210); // at the input height
    EXPECT_EQ(prime[0]->GetEditChild(1)->m_Layout.lf.lfItalic, 1);
    Built triple = BuildTemplate(206, -210);
    EXPECT_EQ(CString(triple[0]->GetEditChild(1)->m_Layout.lf.lfFaceName), CString(u"ＭＳ 明朝"));
    EXPECT_EQ(CString(triple[0]->GetEditChild(2)->m_Layout.lf.lfFaceName), CString(u"ＭＳ 明朝"));
    EXPECT_EQ(triple[0]->GetEditChild(1)->m_Layout.lf.lfItalic, 0);

    struct FenceCase {
        UINT id;
        const char16_t *open, *close;
    };
    const FenceCase fences[] = {{159, u"(", u")"}, {160, u"(", u""},    {161, u"", u")"},
                                {164, u"", u"}"},  {165, u"〔", u"〕"}, {170, u"", u"]"},
                                {172, u"〈", u""}, {174, u"|", u"|"},   {431, u"{", u""}};
    for (const FenceCase& f : fences) {
        Built b = BuildTemplate(f.id);
        auto* p = static_cast<CEditFenced*>(b[0]);
        EXPECT_EQ(p->m_Open.GetText(), CStringW(f.open)) << f.id;
        EXPECT_EQ(p->m_Close.GetText(), CStringW(f.close)) << f.id;
    }
    auto* eq = static_cast<CEditMatrix*>(BuildTemplate(431)[0]->GetEditChild(0));
    EXPECT_EQ(eq->m_nRows, 2);
    EXPECT_EQ(eq->GetAlignment(), 0);

    // Pairs the size asked for with the size built: 229 turns 0 by 0 into its fixed 1 by 2, while
    // 235 keeps the 4 by 5 it is given. Of these, only 236 has a border.
    struct MatrixCase {
        UINT id;
        int rows, columns, rowsOut, columnsOut, border;
    };
    const MatrixCase matrices[] = {
        {229, 0, 0, 1, 2, 0}, {233, 0, 0, 3, 1, 0}, {235, 4, 5, 4, 5, 0}, {236, 2, 3, 2, 3, 1}};
    for (const MatrixCase& m : matrices) {
        Built b = BuildTemplate(m.id, -371, m.rows, m.columns);
        auto* p = static_cast<CEditMatrix*>(b[0]);
        EXPECT_EQ(p->m_nRows, m.rowsOut) << m.id;
        EXPECT_EQ(p->m_nColumns, m.columnsOut) << m.id;
        EXPECT_EQ(p->m_ShadingAttr.m_borderKind, m.border) << m.id;
    }

    // The arrow is held in the m_Accent member, not among the children, so Rows would not show it.
    // It takes the script height, 120 for an input of 210.
    Built arrow = BuildTemplate(244, -210);
    auto* over = static_cast<CEditOver2*>(arrow[0]);
    EXPECT_EQ(over->m_Accent.GetText().GetAt(0), u'→');
    EXPECT_EQ(over->m_Accent.m_Layout.lf.lfHeight, -120);
    Built lim = BuildTemplate(219, -210);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lim[i]->m_Layout.lf.lfItalic, 0);
}

// The formula editor's dot accent keeps its script row's break upright, and its permutation
// sizes both rows from the input as the combination does; every other template is the same.
TEST(FormulaTemplates, TheFormulaEditorsStyleDiffersOnlyInTheDotAndThePermutation) {
    CreateGdiResources();
    const LONG input = -600;
    Built sheetDot = BuildTemplate(207, input),
          editorDot = BuildTemplate(207, input, 0, 0, TEMPLATES_OF_FORMULA_EDITOR);
    EXPECT_EQ(editorDot[0]->GetEditChild(1)->m_Layout.lf.lfItalic, 0);
    // Rows carries heights but no italics, so the two dots agree here although the break's slant
    // is checked separately above.
    EXPECT_EQ(Rows(sheetDot[0]), Rows(editorDot[0]));
    Built sheetP = BuildTemplate(392, input),
          editorP = BuildTemplate(392, input, 0, 0, TEMPLATES_OF_FORMULA_EDITOR);
    // In the editor's style the permutation, 392, must match the combination, 391: both rows are
    // 342 for an input of 600. The sheet's permutation must differ from that.
    Built editorC = BuildTemplate(391, input, 0, 0, TEMPLATES_OF_FORMULA_EDITOR);
    EXPECT_EQ(Rows(editorP[0]), Rows(editorC[0]));
    EXPECT_EQ(Rows(editorP[0]), "cr342 cr342");
    EXPECT_NE(Rows(sheetP[0]), Rows(editorP[0]));
    // A sample of the other templates, compared by node count and by the child heights of the
    // first node.
    for (UINT id : {159u, 180u, 183u, 196u, 204u, 206u, 218u, 220u, 246u, 391u, 431u}) {
        Built a = BuildTemplate(id, input), b = BuildTemplate(id, input, 0, 0, TEMPLATES_OF_FORMULA_EDITOR);
        ASSERT_EQ(a.nodes.size(), b.nodes.size()) << id;
        EXPECT_EQ(Rows(a[0]), Rows(b[0])) << id;
    }
}

TEST(FormulaTemplates, IdsWithoutATemplateInsertNothing) {
    // These ids lie just outside or in the gaps between the template ranges, such as 188 to 190
    // between 187 and 191. The builder and the renderer must both refuse them.
    for (UINT id : {158u, 188u, 189u, 190u, 250u, 251u, 252u, 390u, 394u, 433u}) {
        Built b = BuildTemplate(id);
        EXPECT_FALSE(b.ok) << id;
        EXPECT_TRUE(b.nodes.empty()) << id;
        EXPECT_TRUE(RenderFormulaTemplate(id, 24, 23).isNull()) << id;
    }
    // A cancelled or empty size asks for nothing.
    EXPECT_FALSE(BuildTemplate(235, -371, 0, 3).ok);
}

// Every picker item gets a picture with ink that stays inside it; all of them go into
// formula_templates.png, one group a row.
TEST(FormulaTemplates, EveryPickerItemHasAPicture) {
    const int w = 24, h = 23, scale = 3;
    // Each icon gets a margin of 2 pixels on every side and is enlarged three times, so a cell is
    // 84 by 81 pixels. The width has room for 21 icons; a longer group would run off the right
    // edge.
    QImage sheet(21 * (w + 4) * scale, kTemplateGroupCount * (h + 4) * scale, QImage::Format_RGB32);
    sheet.fill(Qt::lightGray);
    QPainter painter(&sheet);
    // Groups are drawn from 1, and since the row follows the group number, the top row stays grey.
    for (int g = 1; g < kTemplateGroupCount; ++g) {
        const UINT* ids = nullptr;
        const int n = GetTemplateGroupIds(g, &ids);
        for (int i = 0; i < n; ++i) {
            QImage icon = RenderFormulaTemplate(ids[i], w, h);
            ASSERT_EQ(icon.size(), QSize(w, h)) << ids[i];
            // Ink is any pixel that is not fully transparent, and at least 7 are needed, so a
            // blank or nearly blank icon fails.
            int ink = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (qAlpha(icon.pixel(x, y)) > 0) ++ink;
            EXPECT_GT(ink, 6) << ids[i];
            // Item 1 of group 1 lands at x = 84 + 6 = 90 and y = 81 + 6 = 87.
            painter.drawImage(
                QRect(i * (w + 4) * scale + 2 * scale, g * (h + 4) * scale + 2 * scale, w * scale, h * scale),
                icon);
        }
    }
    // Drawing is finished before the image is written.
    painter.end();
    EXPECT_TRUE(sheet.save("formula_templates.png"));
}

} // namespace
