// Every kind of structure that the label templates insert, read from its label text and drawn
// as a figure draws its label, on one PNG sheet to look at (pictures/label_templates.png).
#include "model/figure/LabelFonts.h"
#include "model/formula/EditMath.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The name labels a failure and is also the caption drawn above the structure. It goes out through
// a narrow TextOut with strlen, so it is kept in ASCII.
struct Template {
    const char* name;
    const char16_t* xml;
};

// The order here is the order on the sheet, filled row by row. The number of entries is taken from
// the array size, so a new entry enlarges the sheet by itself. An entry must draw at least one
// character and must hold no question mark of its own, because the test checks for both.
const Template kTemplates[] = {
    {"fence ( )", u"<math><mfenced open='(' close=')'><mi>x</mi></mfenced></math>"},
    {"fence { }", u"<math><mfenced open='{' close='}'><mi>x</mi></mfenced></math>"},
    {"fence tortoise", u"<math><mfenced open='〔' close='〕'><mi>x</mi></mfenced></math>"},
    {"fence [ ]", u"<math><mfenced open='[' close=']'><mi>x</mi></mfenced></math>"},
    {"fence angle", u"<math><mfenced open='〈' close='〉'><mi>x</mi></mfenced></math>"},
    {"fence | |", u"<math><mfenced open='|' close='|'><mi>x</mi></mfenced></math>"},
    {"brace over-under", u"<math><munderover><mrow><mi>a</mi></mrow><mo stretchy='true'>&#65080;</mo><mo "
                         u"stretchy='true'>&#65079;</mo>"
                         u"</munderover></math>"},
    {"brace over", u"<math><mover><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mo "
                   u"stretchy='true'>&#65079;</mo></mover></math>"},
    {"brace under", u"<math><munder><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mo "
                    u"stretchy='true'>&#65080;</mo></munder></math>"},
    {"fraction", u"<math><mfrac><mrow><mn>1</mn></mrow><mrow><mi>x</mi></mrow></mfrac></math>"},
    {"fraction bevelled",
     u"<math><mfrac bevelled='true'><mrow><mn>1</mn></mrow><mrow><mn>2</mn></mrow></mfrac></math>"},
    {"square root", u"<math><msqrt><mrow><mi>x</mi></mrow></msqrt></math>"},
    {"root", u"<math><mroot><mrow><mi>x</mi></mrow><mrow><mn>3</mn></mrow></mroot></math>"},
    {"long division", u"<math><mn>3</mn><menclose><mrow><mn>126</mn></mrow></menclose></math>"},
    {"subscript", u"<math><msub><mrow><mi>a</mi></mrow><mrow><mi>n</mi></mrow></msub></math>"},
    {"superscript", u"<math><msup><mrow><mi>f</mi></mrow><mrow><mn>2</mn></mrow></msup></math>"},
    {"sub-superscript", u"<math><msubsup><mrow><mi>x</mi></mrow><mrow><mi>i</mi></mrow><mrow><mn>2</mn></"
                        u"mrow></msubsup></math>"},
    {"prescripts", u"<math><mmultiscripts><mrow><mi>X</mi></mrow><mprescripts><mrow><mn>1</mn></"
                   u"mrow><mrow><mn>2</mn></mrow>"
                   u"</mprescripts></mmultiscripts></math>"},
    {"multiscripts", u"<math><mmultiscripts><mrow><mi>X</mi></mrow><mrow><mn>3</mn></mrow><mrow><mn>4</mn></"
                     u"mrow><mprescripts>"
                     u"<mrow><mn>1</mn></mrow><mrow><mn>2</mn></mrow></mprescripts></mmultiscripts></math>"},
    {"combination C", u"<math><mmultiscripts><mo>C</mo><mrow><mi>r</mi></mrow><none/"
                      u"><mprescripts><mrow><mi>n</mi></mrow><none/>"
                      u"</mprescripts></mmultiscripts></math>"},
    {"permutation P", u"<math><mmultiscripts><mo>P</mo><mrow><mi>r</mi></mrow><none/"
                      u"><mprescripts><mrow><mi>n</mi></mrow><none/>"
                      u"</mprescripts></mmultiscripts></math>"},
    {"bar", u"<math><mover><mrow><mi>A</mi><mi>B</mi></mrow><mo>￣</mo></mover></math>"},
    {"vector", u"<math><mover><mrow><mi>a</mi></mrow><mo>→</mo></mover></math>"},
    {"arrow left", u"<math><mover><mrow><mi>a</mi></mrow><mo>←</mo></mover></math>"},
    {"arrow both", u"<math><mover><mrow><mi>A</mi><mi>B</mi></mrow><mo>&#8596;</mo></mover></math>"},
    {"arc", u"<math><mover><mrow><mi>A</mi><mi>B</mi></mrow><mo>&#8994;</mo></mover></math>"},
    {"arc over", u"<math><mover><mrow><mi>A</mi><mi>B</mi></mrow><mo>&#65077;</mo></mover></math>"},
    {"sum", u"<math><mo>Σ</mo><mi>k</mi></math>"},
    {"sum sub", u"<math><msub><mo>Σ</mo><mrow><mi>k</mi></mrow></msub><mi>k</mi></math>"},
    {"sum sub-sup", u"<math><msubsup><mo>Σ</mo><mrow><mi>k</mi><mo>＝</mo><mn>1</mn></mrow><mrow><mi>n</mi></"
                    u"mrow></msubsup><mi>k</mi></math>"},
    {"sum under", u"<math><munder><mo>Σ</mo><mrow><mi>k</mi></mrow></munder><mi>k</mi></math>"},
    {"sum under-over", u"<math><munderover><mo>Σ</mo><mrow><mi>k</mi><mo>＝</mo><mn>1</mn></"
                       u"mrow><mrow><mi>n</mi></mrow></munderover>"
                       u"<mi>k</mi></math>"},
    {"integral", u"<math><mo>∫</mo><mi>f</mi><mi>dx</mi></math>"},
    {"integral sub", u"<math><msub><mo>∫</mo><mrow><mi>C</mi></mrow></msub><mi>f</mi></math>"},
    {"integral sub-sup",
     u"<math><msubsup><mo>∫</mo><mrow><mn>0</mn></mrow><mrow><mn>1</mn></mrow></msubsup><mi>x</mi></math>"},
    {"limit", u"<math><munder><mrow><mi>lim</mi></mrow><mrow><mi>x</mi><mo>→</mo><mn>0</mn></mrow></"
              u"munder><mi>f</mi></math>"},
    {"function", u"<math><mi>sin</mi><mi>θ</mi></math>"},
    {"matrix", u"<math><mfenced open='(' "
               u"close=')'><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd>"
               u"<mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable></mfenced></math>"},
    {"matrix framed",
     u"<math><mtable frame='solid'><mtr><mtd><mn>1</mn></mtd><mtd><mn>2</mn></mtd></mtr></mtable></math>"},
    {"equations",
     u"<math><mfenced open='{' close=''><mtable columnalign='left'><mtr><mtd><mi>x</mi><mo>+</mo><mi>y</mi>"
     u"</mtd></mtr><mtr><mtd><mi>x</mi><mo>－</mo><mi>y</mi></mtd></mtr></mtable></mfenced></math>"},
    {"arrow with scripts",
     u"<math><munderover><mo>→</mo><mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></munderover></math>"},
    {"arrows two-way",
     u"<math><munderover><mo>&#8644;</mo><mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></munderover></math>"},
};

} // namespace

// For each entry the label text is parsed into a new formula, drawn into its cell, checked through
// the text records which the device kept, and then captioned. The records decide whether the test
// passes; the picture itself is compared with nothing.
TEST(LabelSheet, EveryTemplateStructureDrawsOnOneSheet) {
    StartLabelFonts();
    // Cell sizes are in device pixels. At 5 logical units to the pixel a cell is 1000 by 550
    // units, which is where the factor 5 below comes from.
    const int columns = 6, cellW = 200, cellH = 110;
    const int count = (int)(sizeof kTemplates / sizeof kTemplates[0]);
    // Rounds up so that a partly filled last row still gets its space: 42 entries give (42 + 5) /
    // 6 = 7 rows, and 43 would give 8.
    const int rows = (count + columns - 1) / columns;
    HDC out = CreateFixedMetricsDC(96, columns * cellW, rows * cellH);
    SetFixedMetricsDevice(out, FALSE);
    CDC dc;
    dc.Attach(out);
    // The background is painted while one unit is still one pixel. After the mapping below, the
    // same numbers would cover only a fifth of the width and height.
    dc.PatBlt(0, 0, columns * cellW, rows * cellH, WHITENESS);
    // The figure view's mapping: 480 logical units to the inch.
    dc.SetMapMode(MM_ANISOTROPIC);
    // GDI ignores both extents unless the mapping mode has been set to anisotropic or isotropic
    // first. 480 units onto 96 pixels makes 5 units to the pixel.
    dc.SetWindowExt(480, 480);
    dc.SetViewportExt(96, 96);
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
        // Adds the entry's name to the message of a check that fails in this pass of the loop.
        SCOPED_TRACE(kTemplates[i].name);
        CEditEditMath root;
        root.AppendEmptyArgs();
        // The UTF-16 text is converted to the narrow text of CString here. Numeric references in
        // the table, such as &#65079;, are plain ASCII and so do not depend on the code page.
        const CString xml((const WCHAR*)kTemplates[i].xml);
        // A refused label ends the test at once, so no picture is written in that case.
        ASSERT_EQ(root.SetMathXml(xml), 1);
        const int col = i % columns, row = i / columns;
        // Logical units again: 8 pixels are left free at each side, 18 at the top for the caption
        // and 2 at the bottom. Entry 7 is in column 1, row 1 and gets the box (1040, 640) to
        // (1960, 1090).
        const CRect box(col * cellW * 5 + 40, row * cellH * 5 + 90, (col + 1) * cellW * 5 - 40,
                        (row + 1) * cellH * 5 - 10);
        // The device keeps adding to one list of records, captions included. The size before
        // drawing marks where this entry's own records begin.
        const size_t before = GetDCRecords(out).size();
        root.DrawInRect(&dc, &box);
        std::u16string texts;
        const std::vector<GdiRecord>& records = GetDCRecords(out);
        for (size_t k = before; k < records.size(); ++k)
            if (records[k].kind == GdiRecordKind::Text) texts += records[k].text;
        // A character that has no place in a code page usually turns into a question mark, so one
        // in the drawn text means that a sign was lost on the way.
        EXPECT_EQ(texts.find(u'?'), std::u16string::npos);
        // Only text counts: a structure that left nothing but lines would be missing from the
        // total checked at the end.
        if (!texts.empty()) ++drawn;
        // The structure's name above it, small.
        CFont label;
        // Zero in the remaining fields asks GDI for its defaults.
        LOGFONTA lf = {};
        // A negative height gives the height of the characters without the internal leading: 45
        // units are 9 pixels.
        lf.lfHeight = -45;
        std::strcpy(lf.lfFaceName, "Times New Roman");
        label.CreateFontIndirect(&lf);
        CFont* pOld = dc.SelectObject(&label);
        dc.SetTextColor(RGB(0x80, 0x80, 0x80));
        // Makes the point given to TextOut the top-left corner of the caption, whatever alignment
        // the formula's drawing left behind.
        dc.SetTextAlign(TA_TOP | TA_LEFT);
        // The caption starts 10 units below the top of the cell and is about 45 high, so it ends
        // above the formula's box, which starts at 90.
        dc.TextOut(col * cellW * 5 + 20, row * cellH * 5 + 10, kTemplates[i].name,
                   (int)std::strlen(kTemplates[i].name));
        // The font must be out of the DC before the label object is destroyed at the end of this
        // pass.
        dc.SelectObject(pOld);
    }
    EXPECT_EQ(drawn, count);
    const QImage* image = GetDCImage(out);
    ASSERT_TRUE(image);
    // Saving an image does not create missing folders; this call does, and it accepts a folder
    // that is already there. The macro has to be a string literal, as the next line joins it to
    // the file name.
    std::filesystem::create_directories(QM_TEST_PICTURES);
    EXPECT_TRUE(image->save(QM_TEST_PICTURES "/label_templates.png"));
    ::DeleteDC(dc.Detach());
}
