/*
 * Gives the format records their reset values, copies them and turns them into the byte images
 * that the node archive keeps. A record is stored through ToBytes and then StoreRawBlock, and
 * loaded through LoadRawBlock and then FromBytes. Face names from callers, other records and
 * archives all go through the same cut, which keeps double-byte characters whole. The lead-byte
 * table and the reset values are built on first use and shared afterwards; the cache of the last
 * copied face belongs to each thread.
 */
#include "model/core/FormatAttr.h"

#include "model/core/Units.h"
#include "platform/afx/Archive.h"
#include "platform/afx/Exception.h"
#include "platform/win/CodePage.h"
#include "platform/win/MulDiv.h"

#include <cstring>
#include <initializer_list>
#include <vector>

// Byte escapes keep these cp932 bytes the same whatever character set the compiler assumes for the
// source.
const char kDefaultAttrFace[] = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9";

namespace {

// The lead bytes of the ANSI code page, looked up once: faces are cut on every format copy.
struct LeadBytes {
    bool lead[256];
    LeadBytes() {
        for (int b = 0; b < 256; ++b) lead[b] = IsDBCSLeadByte((BYTE)b) != FALSE;
    }
};

// Length of the longest prefix of text (at most limit bytes) that ends on a character boundary.
size_t FaceCut(const char* text, size_t limit) {
    static const LeadBytes table;
    // With a limit of 31, a name of sixteen double-byte characters is cut at 30: after fifteen of
    // them the next lead byte sits at index 30 and its trail byte would not fit.
    size_t i = 0;
    while (i < limit && text[i] != 0) {
        if (table.lead[(BYTE)text[i]]) {
            if (i + 1 >= limit || text[i + 1] == 0) break; // the trail byte is cut off or missing
            i += 2;
        } else {
            i += 1;
        }
    }
    return i;
}

// Writes four bytes for each value in list order, so the caller's buffer must hold four times the
// list. Going through uint32_t gives negative values a fixed pattern: -1 becomes FF FF FF FF.
void PutInts(BYTE* out, std::initializer_list<int> values) {
    for (int v : values) {
        const uint32_t u = (uint32_t)v;
        *out++ = (BYTE)(u & 0xff);
        *out++ = (BYTE)((u >> 8) & 0xff);
        *out++ = (BYTE)((u >> 16) & 0xff);
        *out++ = (BYTE)((u >> 24) & 0xff);
    }
}

// Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
int GetInt(const BYTE* in) {
    return (int)((uint32_t)in[0] | ((uint32_t)in[1] << 8) | ((uint32_t)in[2] << 16) |
                 ((uint32_t)in[3] << 24));
}

// The pointers must stand in the same order as the values in the matching PutInts call, since
// position alone ties a field to its bytes.
void GetInts(const BYTE* in, std::initializer_list<int*> fields) {
    for (int* f : fields) {
        *f = GetInt(in);
        in += 4;
    }
}

// What a reset puts into records: every sheet character resets several, so these are worked
// out once.
struct ResetValues {
    char face[ATTR_FACE_SIZE];
    int fontSize;
    int serialSize;
    int lineSpacing;
};

const ResetValues& Defaults() {
    static const ResetValues values = [] {
        ResetValues v{};
        SetAttrFace(v.face, kDefaultAttrFace);
        v.fontSize = PointsToUnits(10, 5);
        // Points to 0.01 mm, with 2540 units and 72 points to the inch: 5 points give 176.
        v.serialSize = MulDiv(5, 2540, 72);
        // 2 points come to 70.6 and are rounded to 71.
        v.lineSpacing = MulDiv(2, 2540, 72);
        return v;
    }();
    return values;
}

} // namespace

void SetAttrFace(char* face, const char* name) {
    const char* src = name ? name : "";
    // One byte is held back for the NUL, so the fill below has at least one byte to clear.
    const size_t n = FaceCut(src, ATTR_FACE_SIZE - 1);
    // The name may lie inside the field itself (Copy of a record onto itself).
    std::memmove(face, src, n);
    // Clearing has to follow the move: done first, it could wipe a name that lies inside this
    // field.
    std::memset(face + n, 0, ATTR_FACE_SIZE - n);
}

// A face field copied onto another: its cut is the last one found while the field holds the
// same bytes (a load copies the same few faces onto every character).
void CopyAttrFace(char* face, const char* field) {
    thread_local char last[ATTR_FACE_SIZE];
    // A real cut is at most 31, so the value 32 marks a cache that holds nothing yet.
    thread_local size_t lastCut = ATTR_FACE_SIZE;
    // All 32 bytes are compared, so fields that differ only behind the NUL count as different and
    // are merely measured again.
    if (lastCut == ATTR_FACE_SIZE || std::memcmp(last, field, ATTR_FACE_SIZE) != 0) {
        std::memcpy(last, field, ATTR_FACE_SIZE);
        lastCut = FaceCut(field, ATTR_FACE_SIZE - 1);
    }
    const size_t n = lastCut;
    std::memmove(face, field, n);
    std::memset(face + n, 0, ATTR_FACE_SIZE - n);
}

// Changes only the bytes from the cut onwards. A field without a NUL is ended at byte 31 at the
// latest, or at 30 when a lead byte stands there.
void NormalizeAttrFace(char* face) {
    const size_t n = FaceCut(face, ATTR_FACE_SIZE - 1);
    std::memset(face + n, 0, ATTR_FACE_SIZE - n);
}

void CFontAttr::Reset() {
    const ResetValues& d = Defaults();
    // The shared default is already cut and zero-filled, so a plain copy is enough.
    std::memcpy(m_face, d.face, ATTR_FACE_SIZE);
    m_size = d.fontSize;
    m_stretch = 0;
    m_italic = 0;
    m_weight = 400;
}

void CFontAttr::Copy(const CFontAttr& other) {
    CopyAttrFace(m_face, other.m_face);
    m_size = other.m_size;
    m_stretch = other.m_stretch;
    m_italic = other.m_italic;
    m_weight = other.m_weight;
}

void CFontAttr::ToBytes(BYTE* out) const {
    std::memcpy(out, m_face, ATTR_FACE_SIZE);
    // The four ints follow the face at offsets 32, 36, 40 and 44, which fills the 48 stored bytes.
    PutInts(out + ATTR_FACE_SIZE, {m_size, m_stretch, m_italic, m_weight});
}

void CFontAttr::FromBytes(const BYTE* in) {
    std::memcpy(m_face, in, ATTR_FACE_SIZE);
    // Bytes from an archive may lack a NUL or end in half a character, so they are put right
    // before the face is used as a string.
    NormalizeAttrFace(m_face);
    GetInts(in + ATTR_FACE_SIZE, {&m_size, &m_stretch, &m_italic, &m_weight});
}

void CColorAttr::ToBytes(BYTE* out) const {
    PutInts(out, {(int)m_color});
}
void CColorAttr::FromBytes(const BYTE* in) {
    m_color = (COLORREF)GetInt(in);
}

void CShadingBorderAttr::Reset() {
    m_shadingColor = 0xFFFFFF;
    m_shadingPattern = 0;
    m_borderKind = ATTR_LINE_NONE;
    m_borderWidth = 1;
    m_beforeKind = ATTR_LINE_NONE;
    m_beforeWidth = ATTR_WIDTH_THIN;
    m_afterKind = ATTR_LINE_NONE;
    m_afterWidth = ATTR_WIDTH_THIN;
}

void CShadingBorderAttr::ToBytes(BYTE* out) const {
    PutInts(out, {(int)m_shadingColor, m_shadingPattern, m_borderKind, m_borderWidth, m_beforeKind,
                  m_beforeWidth, m_afterKind, m_afterWidth});
}

void CShadingBorderAttr::FromBytes(const BYTE* in) {
    // GetInts takes pointers to int and COLORREF is unsigned, so the colour passes through a
    // local; the cast keeps its bits.
    int color = 0;
    GetInts(in, {&color, &m_shadingPattern, &m_borderKind, &m_borderWidth, &m_beforeKind, &m_beforeWidth,
                 &m_afterKind, &m_afterWidth});
    m_shadingColor = (COLORREF)color;
}

void CMarginAttr::ToBytes(BYTE* out) const {
    PutInts(out, {m_left, m_top, m_right, m_bottom});
}
void CMarginAttr::FromBytes(const BYTE* in) {
    GetInts(in, {&m_left, &m_top, &m_right, &m_bottom});
}

void CPairAttr::ToBytes(BYTE* out) const {
    PutInts(out, {m_first, m_second});
}
void CPairAttr::FromBytes(const BYTE* in) {
    GetInts(in, {&m_first, &m_second});
}

void CLineSpacingAttr::Reset() {
    m_first = 0;
    m_spacing = Defaults().lineSpacing;
    m_third = 0;
    m_align = ATTR_ALIGN_LEFT;
}

void CLineSpacingAttr::ToBytes(BYTE* out) const {
    PutInts(out, {m_first, m_spacing, m_third, m_align});
}
void CLineSpacingAttr::FromBytes(const BYTE* in) {
    GetInts(in, {&m_first, &m_spacing, &m_third, &m_align});
}

void CDecorationAttr::Reset() {
    m_first = m_letterSpacing = m_third = 0;
    m_underlineWidth = m_lineThroughWidth = 0;
    m_underlineKind = m_lineThroughKind = ATTR_LINE_NONE;
}

void CDecorationAttr::ToBytes(BYTE* out) const {
    PutInts(out, {m_first, m_letterSpacing, m_third, m_underlineWidth, m_lineThroughWidth, m_underlineKind,
                  m_lineThroughKind});
}

void CDecorationAttr::FromBytes(const BYTE* in) {
    GetInts(in, {&m_first, &m_letterSpacing, &m_third, &m_underlineWidth, &m_lineThroughWidth,
                 &m_underlineKind, &m_lineThroughKind});
}

void CPageSizeAttr::Reset() {
    // In 0.01 mm this is upright A4, 297 by 210 mm, with 5 mm between columns.
    m_height = 29700;
    m_width = 21000;
    m_columns = 1;
    m_columnGap = 500;
    m_fifth = 0;
    m_sixth = 0;
}

void CPageSizeAttr::ToBytes(BYTE* out) const {
    PutInts(out, {m_height, m_width, m_columns, m_columnGap, m_fifth, m_sixth});
}

void CPageSizeAttr::FromBytes(const BYTE* in) {
    GetInts(in, {&m_height, &m_width, &m_columns, &m_columnGap, &m_fifth, &m_sixth});
}

void CScriptAttr::ToBytes(BYTE* out) const {
    PutInts(out, {m_first, m_position});
}
void CScriptAttr::FromBytes(const BYTE* in) {
    GetInts(in, {&m_first, &m_position});
}

void CBangoAttr::Reset() {
    m_fixedNumber = -1;
    m_type = BANGO_NONE;
    const ResetValues& d = Defaults();
    std::memcpy(m_face, d.face, ATTR_FACE_SIZE);
    m_size = d.serialSize;
    m_text.Empty();
}

// Copied field by field so that the face goes through the cut on its way.
void CBangoAttr::Copy(const CBangoAttr& other) {
    m_fixedNumber = other.m_fixedNumber;
    m_type = other.m_type;
    CopyAttrFace(m_face, other.m_face);
    m_size = other.m_size;
    m_text = other.m_text;
}

void CHaitenAttr::Reset() {
    m_type = 1;
    m_second = 0;
    m_p1 = m_p2 = m_p3 = 0;
    m_visibility = 0;
    // U+FF08, the full-width opening parenthesis.
    m_fence = u"\xFF08";
}

void CHaitenAttr::Copy(const CHaitenAttr& other) {
    m_type = other.m_type;
    m_second = other.m_second;
    m_p1 = other.m_p1;
    m_p2 = other.m_p2;
    m_p3 = other.m_p3;
    m_visibility = other.m_visibility;
    m_fence = other.m_fence;
}

void CWriteContext::Reset() {
    for (int& c : m_counter) c = 0;
}

void StoreRawBlock(CArchive& ar, const BYTE* image, int size, int count) {
    if (count < 0) count = 0;
    // The length is written after clamping, so it matches the bytes that follow: a count of 60 for
    // a 48-byte record stores 48.
    if (count > size) count = size;
    ar << count;
    if (count > 0) ar.Write(image, (UINT)count);
}

void LoadRawBlock(CArchive& ar, BYTE* image, int size) {
    int stored = 0;
    ar >> stored;
    // Rejected before it can serve as a size; a negative length would otherwise turn into a huge
    // unsigned one.
    if (stored < 0) AfxThrowArchiveException(CArchiveException::genericException);
    // A block of 40 bytes for a 48-byte record replaces the first 40 and leaves the last 8, which
    // LoadAttrBlock has filled from the current record.
    const int take = stored < size ? stored : size;
    // Staged, so that a stream that ends inside the block leaves the record as it was.
    std::vector<BYTE> staged(take > 0 ? take : 1);
    if (take > 0) ar.Read(staged.data(), (UINT)take);
    BYTE skip[256];
    // Reads past the surplus so that the archive stands at the next item. With 600 stored and 48
    // taken, the 552 left go in pieces of 256, 256 and 40.
    for (int rest = stored - take; rest > 0;) {
        const int n = rest < (int)sizeof skip ? rest : (int)sizeof skip;
        ar.Read(skip, (UINT)n);
        rest -= n;
    }
    // Comes after the skipping as well, so an exception there also leaves the image unchanged.
    if (take > 0) std::memcpy(image, staged.data(), take);
}

void StoreAttrFace(CArchive& ar, const char* face) {
    char field[ATTR_FACE_SIZE];
    // Built in a local field because the given name may be shorter than the 32 bytes written.
    SetAttrFace(field, face);
    ar.Write(field, ATTR_FACE_SIZE);
}

void LoadAttrFace(CArchive& ar, char* face) {
    char field[ATTR_FACE_SIZE];
    ar.Read(field, ATTR_FACE_SIZE);
    // Made well-formed before the caller's field is touched.
    NormalizeAttrFace(field);
    std::memcpy(face, field, ATTR_FACE_SIZE);
}
