// Format records: the character, paragraph, border, page and numbering properties that sheet
// nodes, the caret's input format, the sheet root and element nodes keep. The fixed-size records
// are stored raw in the node archive with their 32-bit Windows layouts; the structs below keep
// that layout exactly (checked after each), and ToBytes/FromBytes write and read it field by
// field, little-endian.
#pragma once

#include "model/core/StringW.h"
#include "platform/win/WinTypes.h"

#include <cstddef>

class CArchive;

// Size of a face field: cp932 text, NUL-terminated, at most 31 bytes.
#define ATTR_FACE_SIZE 32

// The default face of text and serial labels, "ＭＳ Ｐ明朝" in cp932.
extern const char kDefaultAttrFace[];

// Puts a face name into a face field. A name too long for it is cut at a character boundary, so
// that the field never ends in a lone cp932 lead byte; the bytes after the NUL are zero.
void SetAttrFace(char* face, const char* name);
// Makes a face field read from outside well-formed: NUL-terminated within the field, no lone
// lead byte before the NUL, zero bytes after it.
void NormalizeAttrFace(char* face);
// SetAttrFace from another face field of ATTR_FACE_SIZE bytes.
void CopyAttrFace(char* face, const char* field);

struct CFontAttr {
    enum { STORED_SIZE = 48 };
    char m_face[ATTR_FACE_SIZE];
    int m_size;    // 0.01 mm
    int m_stretch; // 0 normal, 1 condensed, 2 expanded
    int m_italic;  // 1 italic
    int m_weight;  // 400 normal, 700 bold

    CFontAttr() { Reset(); }
    void Reset();
    void Copy(const CFontAttr& other);
    void SetFace(const char* name) { SetAttrFace(m_face, name); }
    void ToBytes(BYTE* out) const;
    void FromBytes(const BYTE* in);
};

struct CColorAttr {
    enum { STORED_SIZE = 4 };
    COLORREF m_color;

    CColorAttr() { Reset(); }
    void Reset() { m_color = 0; }
    void Copy(const CColorAttr& other) { m_color = other.m_color; }
    void ToBytes(BYTE* out) const;
    void FromBytes(const BYTE* in);
};

// Line kinds of borders, underlines and line-throughs.
enum {
    ATTR_LINE_NONE = 0,
    ATTR_LINE_SOLID = 1,
    ATTR_LINE_DOUBLE = 2,
    ATTR_LINE_DOTTED = 3,
    ATTR_LINE_DASHED = 4,
    ATTR_LINE_DOT_DASH = 5,
    ATTR_LINE_DOT_DOT_DASH = 6,
    ATTR_LINE_WAVE = 7,
};
// Line widths.
enum { ATTR_WIDTH_THIN = 1, ATTR_WIDTH_THICK = 3 };

struct CShadingBorderAttr {
    enum { STORED_SIZE = 32 };
    COLORREF m_shadingColor; // white is not written out
    int m_shadingPattern;    // 0 plain, 1-6 hatching
    int m_borderKind;        // all four sides
    int m_borderWidth;       // 0.01 mm
    int m_beforeKind;        // top in horizontal writing
    int m_beforeWidth;
    int m_afterKind; // bottom in horizontal writing
    int m_afterWidth;

    CShadingBorderAttr() { Reset(); }
    void Reset();
    void Copy(const CShadingBorderAttr& other) { *this = other; }
    void ToBytes(BYTE* out) const;
    void FromBytes(const BYTE* in);
};

struct CMarginAttr {
    enum { STORED_SIZE = 16 };
    int m_left; // a paragraph's hanging indent
    int m_top;
    int m_right;
    int m_bottom;

    CMarginAttr() { Reset(); }
    void Reset() { m_left = m_top = m_right = m_bottom = 0; }
    void ToBytes(BYTE* out) const;
    void FromBytes(const BYTE* in);
};

// Two ints whose meaning depends on the owner (fixed size, break-after, float side, ...).
struct CPairAttr {
    enum { STORED_SIZE = 8 };
    int m_first;
    int m_second;

    CPairAttr() { Reset(); }
    void Reset() { m_first = m_second = 0; }
    void Copy(const CPairAttr& other) { *this = other; }
    void ToBytes(BYTE* out) const;
    void FromBytes(const BYTE* in);
};

// Paragraph alignments.
enum {
    ATTR_ALIGN_LEFT = 0,
    ATTR_ALIGN_CENTER = 1,
    ATTR_ALIGN_RIGHT = 2,
    ATTR_ALIGN_JUSTIFY = 3,
    ATTR_ALIGN_DISTRIBUTE = 4,
};

struct CLineSpacingAttr {
    enum { STORED_SIZE = 16 };
    int m_first;   // owned by the sheet nodes; not read from XML
    int m_spacing; // 0.01 mm
    int m_third;   // owned by the sheet nodes; not read from XML
    int m_align;

    CLineSpacingAttr() { Reset(); }
    void Reset();
    void Copy(const CLineSpacingAttr& other) { *this = other; }
    void ToBytes(BYTE* out) const;
    void FromBytes(const BYTE* in);
};

struct CDecorationAttr {
    enum { STORED_SIZE = 28 };
    int m_first; // spare
    int m_letterSpacing;
    int m_third; // spare
    int m_underlineWidth;
    int m_lineThroughWidth;
    int m_underlineKind;
    int m_lineThroughKind;

    CDecorationAttr() { Reset(); }
    void Reset();
    void Copy(const CDecorationAttr& other) { *this = other; }
    void ToBytes(BYTE* out) const;
    void FromBytes(const BYTE* in);
};

struct CPageSizeAttr {
    enum { STORED_SIZE = 24 };
    int m_height;
    int m_width;
    int m_columns;
    int m_columnGap;
    int m_fifth; // owned by the sheet root
    int m_sixth; // owned by the sheet root

    CPageSizeAttr() { Reset(); }
    void Reset();
    void ToBytes(BYTE* out) const;
    void FromBytes(const BYTE* in);
};

// Script positions.
enum { ATTR_SCRIPT_NORMAL = 0, ATTR_SCRIPT_SUB = 1, ATTR_SCRIPT_SUPER = 2 };

struct CScriptAttr {
    enum { STORED_SIZE = 8 };
    int m_first; // stored and otherwise left alone
    int m_position;

    CScriptAttr() { Reset(); }
    void Reset() {
        m_first = 1;
        m_position = ATTR_SCRIPT_NORMAL;
    }
    void ToBytes(BYTE* out) const;
    void FromBytes(const BYTE* in);
};

// Serial-number styles.
enum {
    BANGO_NONE = 0,
    BANGO_MARU = 1,
    BANGO_KAKKO = 2,
    BANGO_KANA = 3,
    BANGO_ALPHA = 4,
    BANGO_ALPHA_CAP = 5,
    BANGO_STRING = 6,
};

// Serial-number attributes of underlines and frames; holds a text, so not one raw block.
struct CBangoAttr {
    int m_fixedNumber; // -1 automatic
    int m_type;
    char m_face[ATTR_FACE_SIZE];
    int m_size; // 0.01 mm
    CStringW m_text;

    CBangoAttr() { Reset(); }
    void Reset();
    void Copy(const CBangoAttr& other);
    void SetFace(const char* name) { SetAttrFace(m_face, name); }
};

// Score-mark attributes.
struct CHaitenAttr {
    int m_type; // 1-4
    int m_second;
    int m_p1;
    int m_p2;
    int m_p3;
    int m_visibility; // 1 visible, 0 collapsed
    CStringW m_fence;

    CHaitenAttr() { Reset(); }
    void Reset();
    void Copy(const CHaitenAttr& other);
};

// The walk state of the print-file writers: twelve running counters.
struct CWriteContext {
    int m_counter[12];

    CWriteContext() { Reset(); }
    void Reset();
};

// Length-prefixed raw blocks of the node archive. Storing writes count (the record's size unless
// given) and then the first count bytes of the stored layout. Loading reads the stored length L
// and L bytes: the first min(L, size) go into the record from its start, the rest are skipped,
// and a shorter block leaves the rest of the record as it was. A short or damaged stream
// throws the archive's CArchiveException* and leaves the record untouched.
void StoreRawBlock(CArchive& ar, const BYTE* image, int size, int count);
void LoadRawBlock(CArchive& ar, BYTE* image, int size);

template <class T> void StoreAttrBlock(CArchive& ar, const T& record, int count = T::STORED_SIZE) {
    BYTE image[T::STORED_SIZE];
    record.ToBytes(image);
    StoreRawBlock(ar, image, T::STORED_SIZE, count);
}

template <class T> void LoadAttrBlock(CArchive& ar, T& record) {
    BYTE image[T::STORED_SIZE];
    record.ToBytes(image);
    LoadRawBlock(ar, image, T::STORED_SIZE);
    record.FromBytes(image);
}

// A face field stored raw, 32 bytes without a length (the serial label's face).
void StoreAttrFace(CArchive& ar, const char* face);
void LoadAttrFace(CArchive& ar, char* face);

// The stored layouts, byte for byte.
static_assert(sizeof(CFontAttr) == CFontAttr::STORED_SIZE && offsetof(CFontAttr, m_size) == 32 &&
                  offsetof(CFontAttr, m_stretch) == 36 && offsetof(CFontAttr, m_italic) == 40 &&
                  offsetof(CFontAttr, m_weight) == 44,
              "CFontAttr layout");
static_assert(sizeof(CColorAttr) == CColorAttr::STORED_SIZE, "CColorAttr layout");
static_assert(sizeof(CShadingBorderAttr) == CShadingBorderAttr::STORED_SIZE &&
                  offsetof(CShadingBorderAttr, m_shadingPattern) == 4 &&
                  offsetof(CShadingBorderAttr, m_borderKind) == 8 &&
                  offsetof(CShadingBorderAttr, m_borderWidth) == 12 &&
                  offsetof(CShadingBorderAttr, m_beforeKind) == 16 &&
                  offsetof(CShadingBorderAttr, m_beforeWidth) == 20 &&
                  offsetof(CShadingBorderAttr, m_afterKind) == 24 &&
                  offsetof(CShadingBorderAttr, m_afterWidth) == 28,
              "CShadingBorderAttr layout");
static_assert(sizeof(CMarginAttr) == CMarginAttr::STORED_SIZE && offsetof(CMarginAttr, m_top) == 4 &&
                  offsetof(CMarginAttr, m_right) == 8 && offsetof(CMarginAttr, m_bottom) == 12,
              "CMarginAttr layout");
static_assert(sizeof(CPairAttr) == CPairAttr::STORED_SIZE && offsetof(CPairAttr, m_second) == 4,
              "CPairAttr layout");
static_assert(sizeof(CLineSpacingAttr) == CLineSpacingAttr::STORED_SIZE &&
                  offsetof(CLineSpacingAttr, m_spacing) == 4 && offsetof(CLineSpacingAttr, m_third) == 8 &&
                  offsetof(CLineSpacingAttr, m_align) == 12,
              "CLineSpacingAttr layout");
static_assert(sizeof(CDecorationAttr) == CDecorationAttr::STORED_SIZE &&
                  offsetof(CDecorationAttr, m_letterSpacing) == 4 &&
                  offsetof(CDecorationAttr, m_third) == 8 &&
                  offsetof(CDecorationAttr, m_underlineWidth) == 12 &&
                  offsetof(CDecorationAttr, m_lineThroughWidth) == 16 &&
                  offsetof(CDecorationAttr, m_underlineKind) == 20 &&
                  offsetof(CDecorationAttr, m_lineThroughKind) == 24,
              "CDecorationAttr layout");
static_assert(sizeof(CPageSizeAttr) == CPageSizeAttr::STORED_SIZE && offsetof(CPageSizeAttr, m_width) == 4 &&
                  offsetof(CPageSizeAttr, m_columns) == 8 && offsetof(CPageSizeAttr, m_columnGap) == 12 &&
                  offsetof(CPageSizeAttr, m_fifth) == 16 && offsetof(CPageSizeAttr, m_sixth) == 20,
              "CPageSizeAttr layout");
static_assert(sizeof(CScriptAttr) == CScriptAttr::STORED_SIZE && offsetof(CScriptAttr, m_position) == 4,
              "CScriptAttr layout");
static_assert(sizeof(CWriteContext) == 48, "CWriteContext layout");
