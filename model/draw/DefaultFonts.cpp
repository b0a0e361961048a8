/*
 * Keeps the program's table of default fonts, one entry per role, and the functions that read and
 * change it. The constructor of g_DefaultFonts fills the entries through Init; afterwards the
 * macro-made getters and setters reach them through Entry. Text, hankaku and numeric roles have a
 * horizontal and a vertical entry chosen by dir, while the math roles have one each. An entry
 * holds a LOGFONTA, an italic flag and a size, which are set separately and are not brought into
 * line with each other here.
 */
#include "model/draw/DefaultFonts.h"

#include <cstring>

namespace {

// cp932 face names.
const char kPMincho[] = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"; // ＭＳ Ｐ明朝
// The leading @ selects the Windows face whose full-width glyphs are turned a quarter for vertical
// writing. The escapes fix the cp932 bytes whatever encoding the source file is read in.
const char kVMincho[] = "@\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";        // @ＭＳ 明朝
const char kTimes[] = "Times New Roman";

// Takes italic twice: lfItalic goes into the LOGFONTA, italic into the entry's own flag. The
// constructor passes equal values for both.
void Init(DEFAULT_FONT_ENTRY& e, LONG escapement, BYTE lfItalic, BYTE charSet, const char* face, int italic) {
    std::memset(&e, 0, sizeof e);
    // A negative lfHeight asks for the character height without internal leading. 371 is 10.5
    // points in 0.01 mm, as PointsToUnits(10, 5) gives it: 353 + 18.
    e.lf.lfHeight = -371; // 10.5 pt
    e.lf.lfWidth = 0;
    // Both angles are set alike, so the glyphs turn together with the line they stand on.
    e.lf.lfEscapement = e.lf.lfOrientation = escapement;
    e.lf.lfWeight = 400;
    e.lf.lfItalic = lfItalic;
    e.lf.lfCharSet = charSet;
    e.lf.lfOutPrecision = 3;
    e.lf.lfClipPrecision = 2;
    e.lf.lfQuality = 1;
    e.lf.lfPitchAndFamily = 18; // variable pitch, roman family
    // Copies at most 31 bytes; the last byte of the field stays 0 from the memset, so even a
    // longer face name would end properly.
    std::strncpy(e.lf.lfFaceName, face, LF_FACESIZE - 1);
    e.italic = italic;
    // The same length as lfHeight but positive, kept apart from it: a later change of one leaves
    // the other as it is.
    e.size = 371;
}

// Returns the entry itself, not a copy, so the setters write straight into the table. The index is
// not checked and must be one of the DEFAULT_FONT constants.
DEFAULT_FONT_ENTRY& Entry(int index) {
    return g_DefaultFonts.m_Entries[index];
}
// Any nonzero dir means vertical.
int Pick(int horizontal, int vertical, int dir) {
    return dir ? vertical : horizontal;
}

} // namespace

// Each role needs its own Init call here; an index added without one would have no face, height or
// size.
CDefaultFonts::CDefaultFonts() {
    Init(m_Entries[DEFAULT_FONT_TEXT], 0, 0, SHIFTJIS_CHARSET, kPMincho, 0);
    Init(m_Entries[DEFAULT_FONT_HANKAKU], 0, 1, ANSI_CHARSET, kTimes, 1);
    Init(m_Entries[DEFAULT_FONT_NUMERIC], 0, 0, ANSI_CHARSET, kTimes, 0);
    // lfEscapement counts tenths of a degree, so 2700 turns the line by 270 degrees and it runs
    // downwards; the quarter-turned glyphs of the @ face then stand upright. The other two
    // vertical roles keep angle 0 and start out equal to their horizontal entries.
    Init(m_Entries[DEFAULT_FONT_TEXT_VERTICAL], 2700, 0, SHIFTJIS_CHARSET, kVMincho, 0);
    Init(m_Entries[DEFAULT_FONT_HANKAKU_VERTICAL], 0, 1, ANSI_CHARSET, kTimes, 1);
    Init(m_Entries[DEFAULT_FONT_NUMERIC_VERTICAL], 0, 0, ANSI_CHARSET, kTimes, 0);
    // The math roles start as italic Times for letters, upright Times for numbers and the Japanese
    // text face for operators.
    Init(m_Entries[DEFAULT_FONT_MATH], 0, 1, ANSI_CHARSET, kTimes, 1);
    Init(m_Entries[DEFAULT_FONT_MATH_NUMERIC], 0, 0, ANSI_CHARSET, kTimes, 0);
    Init(m_Entries[DEFAULT_FONT_MATH_OPERATOR], 0, 0, SHIFTJIS_CHARSET, kPMincho, 0);
}

// Filled during static initialization. A static object in another source file that asks for a
// default font in its constructor may run before this and find the entries not yet set.
CDefaultFonts g_DefaultFonts;

// Makes six functions for one role. Fonts are copied whole in both directions, so editing a
// fetched LOGFONTA changes nothing until it is set again, and a null pointer is ignored. Font and
// italic flag follow dir, but the size functions take no dir and use the horizontal entry for both
// directions. Setting the italic flag or the size does not touch lfItalic or lfHeight; a caller
// that wants them to agree must set the font as well.
#define QM_FONT_ROLE(Name, horizontal, vertical)                                                             \
    void Get##Name##Font(LOGFONTA* lf, int dir) {                                                            \
        if (lf) *lf = Entry(Pick(horizontal, vertical, dir)).lf;                                             \
    }                                                                                                        \
    void Set##Name##Font(const LOGFONTA* lf, int dir) {                                                      \
        if (lf) Entry(Pick(horizontal, vertical, dir)).lf = *lf;                                             \
    }                                                                                                        \
    int Get##Name##FontItalic(int dir) {                                                                     \
        return Entry(Pick(horizontal, vertical, dir)).italic;                                                \
    }                                                                                                        \
    void Set##Name##FontItalic(int italic, int dir) {                                                        \
        Entry(Pick(horizontal, vertical, dir)).italic = italic;                                              \
    }                                                                                                        \
    int Get##Name##FontSize() {                                                                              \
        return Entry(horizontal).size;                                                                       \
    }                                                                                                        \
    void Set##Name##FontSize(int size) {                                                                     \
        Entry(horizontal).size = size;                                                                       \
    }

// Defines GetDefaultFont, SetDefaultFont and the rest; GetDefaultFont(&lf, 1) copies the
// DEFAULT_FONT_TEXT_VERTICAL entry, which is how the caret gets its input font on a vertical
// sheet.
QM_FONT_ROLE(Default, DEFAULT_FONT_TEXT, DEFAULT_FONT_TEXT_VERTICAL)
QM_FONT_ROLE(Hankaku, DEFAULT_FONT_HANKAKU, DEFAULT_FONT_HANKAKU_VERTICAL)
QM_FONT_ROLE(Numeric, DEFAULT_FONT_NUMERIC, DEFAULT_FONT_NUMERIC_VERTICAL)

#define QM_MATH_ROLE(Name, index)                                                                            \
    void Get##Name##Font(LOGFONTA* lf) {                                                                     \
        if (lf) *lf = Entry(index).lf;                                                                       \
    }                                                                                                        \
    void Set##Name##Font(const LOGFONTA* lf) {                                                               \
        if (lf) Entry(index).lf = *lf;                                                                       \
    }                                                                                                        \
    int Get##Name##FontItalic() {                                                                            \
        return Entry(index).italic;                                                                          \
    }                                                                                                        \
    void Set##Name##FontItalic(int italic) {                                                                 \
        Entry(index).italic = italic;                                                                        \
    }                                                                                                        \
    int Get##Name##FontSize() {                                                                              \
        return Entry(index).size;                                                                            \
    }                                                                                                        \
    void Set##Name##FontSize(int size) {                                                                     \
        Entry(index).size = size;                                                                            \
    }

QM_MATH_ROLE(Math, DEFAULT_FONT_MATH)
QM_MATH_ROLE(MathNumeric, DEFAULT_FONT_MATH_NUMERIC)
QM_MATH_ROLE(MathOperator, DEFAULT_FONT_MATH_OPERATOR)
