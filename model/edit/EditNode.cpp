/*
 * Carries the state shared by sheet and formula nodes: format editing with undo, the archive form,
 * conversion to and from formatting elements, and font building. Part of the character format
 * lives twice, in the LOGFONT inside the layout record and in the attribute records; the
 * conversion methods carry values from one side to the other. A setter hands the old and new
 * values to the undo list before it overwrites the field, and marks the node for relayout where
 * its measure may change. Loading reads the blocks in the order storing wrote them and checks the
 * lengths before the base class takes over.
 */
#include "model/edit/EditNode.h"
#include "model/edit/BuildGuard.h"

#include "model/core/Units.h"
#include "model/draw/Caret.h"
#include "model/edit/EditDrawRes.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditHooks.h"
#include "model/edit/EditUndo.h"
#include "model/xml/ElementNodes.h"
#include "platform/afx/Archive.h"
#include "platform/afx/Exception.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

QM_MODEL_BUILD_ANCHOR

IMPLEMENT_SERIAL(CEditNode, CQMXMLNode, 1)

namespace {

// A single shared bit is enough here, unlike FindEnclosing, which compares the whole type code. A
// null node has no bits.
BOOL HasBits(CQMXMLNode* n, DWORD mask) {
    return n && ((DWORD)n->GetType() & mask) != 0;
}

} // namespace

// The format records start at their defaults by their own constructors; only the rest is set.
CEditNode::CEditNode() : CQMXMLNode() {
    ResetNodeFields();
}

CEditNode::CEditNode(DWORD type) : CQMXMLNode(type) {
    ResetNodeFields();
}

CEditNode::~CEditNode() {}

// Shared by the constructors and ResetNodeFormat. The constructors need no more than this, while a
// later reset must also put the attribute records back.
void CEditNode::ResetNodeFields() {
    ResetLayoutInfo(&m_Layout);
    m_nSerial = 1;
    m_nSerialRun = 0;
    m_nOverhangLeft = 0;
    m_nOverhangRight = 0;
}

void CEditNode::ResetNodeFormat() {
    ResetNodeFields();
    m_FontAttr.Reset();
    m_ColorAttr.Reset();
    m_ShadingAttr.Reset();
    m_ScriptAttr.Reset();
    m_FixedSize.Reset();
    m_DecorationAttr.Reset();
    m_BangoAttr.Reset();
}

// ---------------------------------------------------------------------------------------
// Archive form

void WriteRawBlock(CArchive& ar, const void* block, UINT size) {
    // The size goes first so that a reader whose block is longer or shorter can still find the
    // start of the next block.
    ar << (int)size;
    ar.Write(block, size);
}

// With size 272 and a stored count of 300, 272 bytes go into the block and 28 are skipped; with a
// stored count of 200, the last 72 bytes of the block keep what they held. Callers therefore fill
// the block with sensible values first.
void ReadRawBlock(CArchive& ar, void* block, UINT size) {
    int stored = 0;
    ar >> stored;
    // Must come before the cast to UINT below, which would turn -1 into a count of about four
    // billion.
    if (stored < 0) AfxThrowArchiveException(CArchiveException::genericException);
    UINT take = std::min((UINT)stored, size);
    if (take) ar.Read(block, take);
    UINT skip = (UINT)stored - take;
    // The excess passes through a fixed buffer, so the stored count never decides an allocation.
    // An excess of 600 bytes is taken as 256, 256 and 88.
    BYTE scratch[256];
    while (skip > 0) {
        UINT n = std::min(skip, (UINT)sizeof(scratch));
        ar.Read(scratch, n);
        skip -= n;
    }
}

namespace {

void ClampRect(RECT& r) {
    r = RECT{ClampCoordinate(r.left), ClampCoordinate(r.top), ClampCoordinate(r.right),
             ClampCoordinate(r.bottom)};
}

void ClampMetrics(TEXTMETRICA& tm) {
    for (LONG* v : {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading, &tm.tmExternalLeading,
                    &tm.tmAveCharWidth, &tm.tmMaxCharWidth, &tm.tmOverhang})
        *v = ClampLength(*v);
}

// A stored node brings lengths that the layout adds, doubles and scales. Its format (font,
// fixed size, spacing, line widths, label size) beyond the sheet's bounds makes the stream a
// damaged one; its measures and places, which the next layout recomputes, are held to the bounds.
bool TakeStoredLengths(CEditNode& n) {
    // All format lengths are tested before the first clamp, so a false result leaves the node's
    // measures as they were read. A new stored length that belongs to the format should join this
    // list.
    const LONG format[] = {n.m_Layout.lf.lfHeight,
                           n.m_Layout.lf.lfWidth,
                           n.m_FontAttr.m_size,
                           n.m_FixedSize.m_first,
                           n.m_FixedSize.m_second,
                           n.m_DecorationAttr.m_letterSpacing,
                           n.m_DecorationAttr.m_underlineWidth,
                           n.m_DecorationAttr.m_lineThroughWidth,
                           n.m_ShadingAttr.m_borderWidth,
                           n.m_ShadingAttr.m_beforeWidth,
                           n.m_ShadingAttr.m_afterWidth,
                           n.m_BangoAttr.m_size};
    for (LONG v : format)
        if (!IsSaneLength(v)) return false;
    EDIT_LAYOUT_INFO& l = n.m_Layout;
    for (LONG* v : {&l.nWidth, &l.nHeight, &l.nAscent, &l.nAxis}) *v = ClampLength(*v);
    n.m_nOverhangLeft = ClampLength(n.m_nOverhangLeft);
    n.m_nOverhangRight = ClampLength(n.m_nOverhangRight);
    ClampRect(l.rcNode);
    ClampRect(l.rcRef);
    ClampRect(l.rcCell);
    ClampMetrics(l.tm);
    ClampMetrics(l.tmRef);
    return true;
}

// T has to supply STORED_SIZE, ToBytes and FromBytes. The byte form is what gets stored, so the
// record's layout in memory may change without touching the archive.
template <class T> void WriteRecord(CArchive& ar, const T& rec) {
    BYTE b[T::STORED_SIZE];
    rec.ToBytes(b);
    WriteRawBlock(ar, b, T::STORED_SIZE);
}

// A short stored block leaves the rest of the record as it was.
template <class T> void ReadRecord(CArchive& ar, T& rec) {
    BYTE b[T::STORED_SIZE];
    // Filling the buffer from the record first is what keeps the old tail: if only 8 of 12 bytes
    // are stored, bytes 8 to 11 go back into the record unchanged.
    rec.ToBytes(b);
    ReadRawBlock(ar, b, T::STORED_SIZE);
    rec.FromBytes(b);
}

} // namespace

// The stored wide string: byte count, then the UTF-16LE units with a terminating 0 unit.
// Read strictly: a short read fails the whole load instead of leaving the stream out of step.
void WriteWideText(CArchive& ar, const CStringW& s) {
    // The count covers the terminator: a two-character string gives 2 * 2 + 2 = 6 bytes, and an
    // empty one gives 2.
    int len = s.GetLength();
    ar << (int)(2 * len + 2);
    const WCHAR* p = s.GetString();
    // The loop runs to len inclusive, and the extra turn writes the terminating zero unit that the
    // count includes.
    for (int i = 0; i <= len; i++) ar << (WORD)(i < len ? p[i] : 0);
}

void ReadWideText(CArchive& ar, CStringW& s) {
    int bytes = 0;
    ar >> bytes;
    // A count of zero is accepted and gives an empty string; only a negative one fails the load.
    if (bytes < 0) AfxThrowArchiveException(CArchiveException::genericException);
    std::u16string text;
    bool ended = false;
    // Takes whole units only. A count of 7 reads units at 0, 2 and 4 and leaves the last byte to
    // the odd-count step below.
    for (int i = 0; i + 1 < bytes; i += 2) {
        WORD u = 0;
        ar >> u;
        if (u == 0) ended = true;
        // Units after the first zero are still read but dropped, so the stream stands at the next
        // field however early the text ends.
        if (!ended) text.push_back((char16_t)u);
    }
    if (bytes & 1) {
        BYTE odd;
        ar >> odd;
    }
    s = text.c_str();
}

// Both branches must name the same fields in the same order, under the same build condition. Some
// fields have no size prefix, so a difference would shift everything that follows.
void CEditNode::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteRawBlock(ar, &m_Layout, sizeof(m_Layout));
        WriteRecord(ar, m_FontAttr);
        WriteRecord(ar, m_ColorAttr);
        WriteRecord(ar, m_ShadingAttr);
        BYTE script[CScriptAttr::STORED_SIZE];
        m_ScriptAttr.ToBytes(script);
        // The first script byte is stored twice, once as a block of its own and again at the head
        // of the full block. Both blocks are part of the stored form, so neither can be dropped
        // alone.
        WriteRawBlock(ar, script, 1);
        WriteRawBlock(ar, script, CScriptAttr::STORED_SIZE);
        WriteRecord(ar, m_FixedSize);
        WriteRecord(ar, m_DecorationAttr);
        ar << m_BangoAttr.m_fixedNumber;
        ar << m_BangoAttr.m_type;
        // Written without a size prefix: the reader takes exactly ATTR_FACE_SIZE bytes, so
        // changing that constant changes the archive form.
        ar.Write(m_BangoAttr.m_face, ATTR_FACE_SIZE);
        ar << m_BangoAttr.m_size;
        WriteWideText(ar, m_BangoAttr.m_text);
#if !QM_MODEL_FIGURE
        // The figure editor's node layout has no overhangs.
        ar << m_nOverhangLeft;
        ar << m_nOverhangRight;
#endif
    } else {
        ReadRawBlock(ar, &m_Layout, sizeof(m_Layout));
        ReadRecord(ar, m_FontAttr);
        NormalizeAttrFace(m_FontAttr.m_face);
        ReadRecord(ar, m_ColorAttr);
        ReadRecord(ar, m_ShadingAttr);
        BYTE script[CScriptAttr::STORED_SIZE];
        // Starts from the present values so that short blocks leave the rest alone. The full block
        // is read second and overwrites the byte taken from the single-byte one.
        m_ScriptAttr.ToBytes(script);
        ReadRawBlock(ar, script, 1);
        ReadRawBlock(ar, script, CScriptAttr::STORED_SIZE);
        m_ScriptAttr.FromBytes(script);
        ReadRecord(ar, m_FixedSize);
        ReadRecord(ar, m_DecorationAttr);
        ar >> m_BangoAttr.m_fixedNumber;
        ar >> m_BangoAttr.m_type;
        ar.Read(m_BangoAttr.m_face, ATTR_FACE_SIZE);
        NormalizeAttrFace(m_BangoAttr.m_face);
        ar >> m_BangoAttr.m_size;
        ReadWideText(ar, m_BangoAttr.m_text);
#if !QM_MODEL_FIGURE
        // The figure editor's node layout has no overhangs.
        ar >> m_nOverhangLeft;
        ar >> m_nOverhangRight;
#endif
        // A face field read from outside is made well-formed before anything uses it.
        m_Layout.lf.lfFaceName[LF_FACESIZE - 1] = 0;
        // Runs once all of the node's own fields are in, because the test reaches from the layout
        // record to the label size and the overhangs. A refused node throws before the base part
        // is read.
        if (!TakeStoredLengths(*this)) AfxThrowArchiveException(CArchiveException::genericException);
    }
    CQMXMLNode::Serialize(ar);
}

// GetEditParent and GetEditChild cast without checking, so a child of another class must be turned
// away at load. A null child also gives FALSE.
BOOL CEditNode::CanHoldLoadedChild(const CQMXMLNode* pChild) const {
    return dynamic_cast<const CEditNode*>(pChild) != nullptr;
}

// ---------------------------------------------------------------------------------------
// Attribute setters

void CEditNode::SetFontSize(SIZE size, CEditUndoList* pUndo) {
    // A negative lfHeight asks GDI for a character height, a positive one for a cell height. Both
    // 105 and -105 end up as -105, and 0 stays 0.
    LONG h = size.cy > 0 ? -size.cy : size.cy;
    if (pUndo)
        pUndo->AddSizeRecord(UndoOp::FontSize, this, SIZE{m_Layout.lf.lfWidth, m_Layout.lf.lfHeight},
                             SIZE{size.cx, h});
    m_Layout.lf.lfWidth = size.cx;
    m_Layout.lf.lfHeight = h;
    m_Layout.bRelayout = 1;
}

void CEditNode::SetBold(BOOL bold, CEditUndoList* pUndo) {
    LONG w = bold ? FW_BOLD : FW_NORMAL;
    if (pUndo) pUndo->AddValueRecord(UndoOp::Bold, this, m_Layout.lf.lfWeight, w);
    m_Layout.lf.lfWeight = w;
    m_Layout.bRelayout = 1;
}

void CEditNode::SetItalic(int italic, CEditUndoList* pUndo) {
    // Reduced to 0 or 1 before the undo record is made, so that redo restores exactly what the
    // node holds.
    BYTE v = italic ? 1 : 0;
    if (pUndo) pUndo->AddValueRecord(UndoOp::Italic, this, m_Layout.lf.lfItalic, v);
    m_Layout.lf.lfItalic = v;
    m_Layout.bRelayout = 1;
}

// Returns 0 for a null or uninstalled face, with neither the node nor the undo list touched.
// SyncLogFontFromFormat relies on that result to choose its fallback.
int CEditNode::SetFaceFromName(LPCSTR face, CEditUndoList* pUndo) {
    if (!face) return 0;
    LOGFONTA found;
    if (!EditFindInstalledFont(face, &found)) return 0;
    LOGFONTA before = m_Layout.lf;
    // Starting from the present font keeps height, width, weight and italic. Only the face and the
    // fields that go with it, such as the character set, come from the installed font.
    LOGFONTA after = before;
    after.lfCharSet = found.lfCharSet;
    after.lfOutPrecision = found.lfOutPrecision;
    after.lfClipPrecision = found.lfClipPrecision;
    after.lfQuality = found.lfQuality;
    after.lfPitchAndFamily = found.lfPitchAndFamily;
    std::memcpy(after.lfFaceName, found.lfFaceName, LF_FACESIZE);
    after.lfFaceName[LF_FACESIZE - 1] = 0;
    if (pUndo) pUndo->AddFontRecord(UndoOp::Face, this, before, after);
    m_Layout.lf = after;
    m_Layout.bRelayout = 1;
    return 1;
}

// Generates a setter that converts the value, records undo while Field still holds the old value,
// then stores it. The last argument is true for the attributes that change the measure; the others
// leave bRelayout alone.
#define QM_VALUE_SETTER(Name, Op, Field, Expr, Relayout)                                                     \
    void CEditNode::Name(int value, CEditUndoList* pUndo) {                                                  \
        int v = (Expr);                                                                                      \
        if (pUndo) pUndo->AddValueRecord(Op, this, (int)(Field), v);                                         \
        Field = v;                                                                                           \
        if (Relayout) m_Layout.bRelayout = 1;                                                                \
    }

// Colours do not alter the node's size, so neither colour setter asks for a relayout. The undo
// record carries the colour as an int.
void CEditNode::SetTextColor(COLORREF color, CEditUndoList* pUndo) {
    if (pUndo) pUndo->AddValueRecord(UndoOp::TextColor, this, (int)m_ColorAttr.m_color, (int)color);
    m_ColorAttr.m_color = color;
}

void CEditNode::SetShadingColor(COLORREF color, CEditUndoList* pUndo) {
    if (pUndo)
        pUndo->AddValueRecord(UndoOp::ShadingColor, this, (int)m_ShadingAttr.m_shadingColor, (int)color);
    m_ShadingAttr.m_shadingColor = color;
}

// Flat and condensed width share m_stretch, and subscript and superscript share m_position.
// Turning one on replaces the other, and turning either off writes 0: with condensed set (1),
// SetFlatWidth(0) clears it too.
QM_VALUE_SETTER(SetShadingPattern, UndoOp::ShadingPattern, m_ShadingAttr.m_shadingPattern, value, false)
QM_VALUE_SETTER(SetFlatWidth, UndoOp::FlatWidth, m_FontAttr.m_stretch, value ? 2 : 0, true)
QM_VALUE_SETTER(SetCondensedWidth, UndoOp::CondensedWidth, m_FontAttr.m_stretch, value ? 1 : 0, true)
QM_VALUE_SETTER(SetSubscript, UndoOp::Subscript, m_ScriptAttr.m_position, value ? 1 : 0, true)
QM_VALUE_SETTER(SetSuperscript, UndoOp::Superscript, m_ScriptAttr.m_position, value ? 2 : 0, true)
QM_VALUE_SETTER(SetUnderlineKind, UndoOp::UnderlineKind, m_DecorationAttr.m_underlineKind, value, false)
QM_VALUE_SETTER(SetUnderlineWidth, UndoOp::UnderlineWidth, m_DecorationAttr.m_underlineWidth, value, false)
QM_VALUE_SETTER(SetStrikeKind, UndoOp::StrikeKind, m_DecorationAttr.m_lineThroughKind, value, false)
QM_VALUE_SETTER(SetStrikeWidth, UndoOp::StrikeWidth, m_DecorationAttr.m_lineThroughWidth, value, false)
QM_VALUE_SETTER(SetBorderKind, UndoOp::BorderKind, m_ShadingAttr.m_borderKind, value, false)
QM_VALUE_SETTER(SetBorderWidth, UndoOp::BorderWidth, m_ShadingAttr.m_borderWidth, value, false)
QM_VALUE_SETTER(SetKanUnderlineKind, UndoOp::KanUnderlineKind, m_ShadingAttr.m_beforeKind, value, false)
QM_VALUE_SETTER(SetKanUnderlineWidth, UndoOp::KanUnderlineWidth, m_ShadingAttr.m_beforeWidth, value, false)
QM_VALUE_SETTER(SetBlockUnderlineKind, UndoOp::BlockUnderlineKind, m_ShadingAttr.m_afterKind, value, false)
QM_VALUE_SETTER(SetBlockUnderlineWidth, UndoOp::BlockUnderlineWidth, m_ShadingAttr.m_afterWidth, value, false)
QM_VALUE_SETTER(SetSerialStyle, UndoOp::SerialStyle, m_BangoAttr.m_type, value, true)
QM_VALUE_SETTER(SetSerialFontSize, UndoOp::SerialSize, m_BangoAttr.m_size, value, true)
QM_VALUE_SETTER(SetSerialNumber, UndoOp::SerialNumber, m_BangoAttr.m_fixedNumber, value, true)

#undef QM_VALUE_SETTER

void CEditNode::SetLogFont(const LOGFONTA* pFont, CEditUndoList* pUndo) {
    if (!pFont) return;
    // Works on a copy so the face can be terminated without changing the caller's record, and so
    // that undo and node get the same bytes.
    LOGFONTA lf = *pFont;
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    if (pUndo) pUndo->AddFontRecord(UndoOp::LogFont, this, m_Layout.lf, lf);
    m_Layout.lf = lf;
    m_Layout.bRelayout = 1;
}

void CEditNode::SetSerialFace(LPCSTR face, CEditUndoList* pUndo) {
    // The new face is built aside because the undo record needs the old and the new one together.
    // A null face counts as an empty one.
    char stored[ATTR_FACE_SIZE];
    SetAttrFace(stored, face ? face : "");
    if (pUndo) pUndo->AddTextRecord(UndoOp::SerialFace, this, CString(m_BangoAttr.m_face), CString(stored));
    std::memcpy(m_BangoAttr.m_face, stored, ATTR_FACE_SIZE);
    m_Layout.bRelayout = 1;
}

void CEditNode::SetSerialText(LPCWSTR text, CEditUndoList* pUndo) {
    CStringW t(text ? text : u"");
    if (pUndo) pUndo->AddWideTextRecord(UndoOp::SerialText, this, m_BangoAttr.m_text, t);
    m_BangoAttr.m_text = t;
    m_Layout.bRelayout = 1;
}

// ---------------------------------------------------------------------------------------
// Queries and flags

BOOL CEditNode::IsVisible() {
    // The flag on an ancestor is enough to hide this node, so the walk goes up to the root; hiding
    // a subtree needs no change to its nodes.
    for (CEditNode* n = this; n; n = n->GetEditParent())
        if (n->m_Layout.nHidden) return FALSE;
    return TRUE;
}

BOOL CEditNode::IsCaretStop() {
    // The node's own flag is tested first, which spares the walk up the tree for nodes that are no
    // caret stop.
    return m_Layout.bCaretStop && IsVisible();
}

CEditNode* CEditNode::FindEnclosing(DWORD code) {
    for (CEditNode* n = this; n; n = n->GetEditParent())
        if ((DWORD)n->GetType() == code) return n;
    return nullptr;
}

BOOL CEditNode::HasAncestorBits(DWORD mask) {
    for (CQMXMLNode* n = this; n; n = n->GetParent())
        if (HasBits(n, mask)) return TRUE;
    return FALSE;
}

int CEditNode::GetBigQuestionIndex() {
    // The three queries differ only in the selector given to GetSentenceIndex: 0 here, then 1 and
    // 2. Outside an EditSentence each gives -1.
    CEditNode* s = FindEnclosing(NodeCode::EditSentence);
    return s ? GetSentenceIndex(s, 0) : -1;
}

int CEditNode::GetSmallQuestionIndex() {
    CEditNode* s = FindEnclosing(NodeCode::EditSentence);
    return s ? GetSentenceIndex(s, 1) : -1;
}

int CEditNode::GetPartKind() {
    CEditNode* s = FindEnclosing(NodeCode::EditSentence);
    return s ? GetSentenceIndex(s, 2) : -1;
}

void CEditNode::SetCaretStopDeep(BOOL on) {
    m_Layout.bCaretStop = on;
    for (int i = 0, n = GetChildCount(); i < n; i++) GetEditChild(i)->SetCaretStopDeep(on);
}

// The attribute setters mark just the node they change; this one passes the given flag to the
// whole subtree.
void CEditNode::SetRelayoutDeep(BOOL on) {
    m_Layout.bRelayout = on;
    for (int i = 0, n = GetChildCount(); i < n; i++) GetEditChild(i)->SetRelayoutDeep(on);
}

void CEditNode::SetSentenceDirty(int value) {
    // The flag is kept on the nearest EditSentence, this node included. Outside of one the call
    // does nothing.
    if (CEditNode* s = FindEnclosing(NodeCode::EditSentence)) s->m_Layout.bSentenceEdited = value;
}

BOOL CEditNode::HasSameRunFormat(CEditNode* o) {
    if (!o) return FALSE;
    const LOGFONTA& a = m_Layout.lf;
    const LOGFONTA& b = o->m_Layout.lf;
    // Compares selected fields, not whole records: character set, shading and serial label play no
    // part. The face comparison stops at the terminator, so leftover bytes behind it do not count.
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0 &&
           m_DecorationAttr.m_underlineWidth == o->m_DecorationAttr.m_underlineWidth &&
           m_DecorationAttr.m_lineThroughWidth == o->m_DecorationAttr.m_lineThroughWidth &&
           m_DecorationAttr.m_underlineKind == o->m_DecorationAttr.m_underlineKind &&
           m_DecorationAttr.m_lineThroughKind == o->m_DecorationAttr.m_lineThroughKind &&
           m_FontAttr.m_stretch == o->m_FontAttr.m_stretch &&
           m_ScriptAttr.m_position == o->m_ScriptAttr.m_position &&
           m_ColorAttr.m_color == o->m_ColorAttr.m_color;
}

BOOL CEditNode::HasSameFormat(CEditNode* o) {
    // This call also rejects a null node, so it must stay ahead of the references to o below.
    if (!HasSameRunFormat(o)) return FALSE;
    const CShadingBorderAttr& a = m_ShadingAttr;
    const CShadingBorderAttr& b = o->m_ShadingAttr;
    return a.m_shadingColor == b.m_shadingColor && a.m_shadingPattern == b.m_shadingPattern &&
           a.m_borderKind == b.m_borderKind && a.m_borderWidth == b.m_borderWidth &&
           m_BangoAttr.m_type == o->m_BangoAttr.m_type;
}

// ---------------------------------------------------------------------------------------
// Format conversions

void CEditNode::FormatFromLogFont(CFontAttr* pFont, CDecorationAttr* pDecoration) const {
    *pFont = m_FontAttr;
    *pDecoration = m_DecorationAttr;
    // The outputs begin as copies of the node's records, so values the LOGFONT cannot express,
    // such as m_stretch, survive; the LOGFONT then overrides what it does hold.
    pFont->SetFace(m_Layout.lf.lfFaceName);
    // The sign is turned round: lfHeight -105 becomes size 105. SyncLogFontFromFormat turns it
    // back, so the pair is exact in both directions.
    pFont->m_size = -m_Layout.lf.lfHeight;
    pFont->m_italic = m_Layout.lf.lfItalic ? 1 : 0;
    pFont->m_weight = m_Layout.lf.lfWeight;
    // A set LOGFONT flag forces kind 1 and width 1. A clear flag does not remove an underline; the
    // one in the decoration record stands.
    if (m_Layout.lf.lfUnderline) {
        pDecoration->m_underlineKind = 1;
        pDecoration->m_underlineWidth = 1;
    }
    if (m_Layout.lf.lfStrikeOut) {
        pDecoration->m_lineThroughKind = 1;
        pDecoration->m_lineThroughWidth = 1;
    }
}

int CEditNode::SyncFormatFromLogFont() {
    CFontAttr font;
    CDecorationAttr decoration;
    FormatFromLogFont(&font, &decoration);
    m_FontAttr = font;
    m_DecorationAttr = decoration;
    return 1;
}

// The LOGFONT takes the record's face even when no installed font has that name: the face the
// file named is the one the node keeps (and saves again).
void CEditNode::SyncLogFontFromFormat() {
    // A null undo list is passed because this is a conversion, not an edit. When the face is not
    // installed only the name is copied, and an empty face leaves the LOGFONT's name alone.
    if (!SetFaceFromName(m_FontAttr.m_face, nullptr) && m_FontAttr.m_face[0]) {
        std::memcpy(m_Layout.lf.lfFaceName, m_FontAttr.m_face, LF_FACESIZE);
        m_Layout.lf.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    m_Layout.lf.lfHeight = -m_FontAttr.m_size;
    m_Layout.lf.lfWeight = m_FontAttr.m_weight;
    m_Layout.lf.lfItalic = m_FontAttr.m_italic == 1 ? 1 : 0;
}

void CEditNode::SetFormatFromFoNode(CQMXMLNode* pElement) {
    // A block element has no script or serial label to give, so the node keeps its own. The
    // LOGFONT is synchronised only after the font record is copied, since it is derived from that
    // record.
    if (CFoBlockNode* b = dynamic_cast<CFoBlockNode*>(pElement)) {
        m_FontAttr.Copy(b->m_font);
        m_ColorAttr.Copy(b->m_color);
        m_ShadingAttr.Copy(b->m_shadingBorder);
        m_DecorationAttr.Copy(b->m_decoration);
        SyncLogFontFromFormat();
    } else if (CFoInlineNode* in = dynamic_cast<CFoInlineNode*>(pElement)) {
        m_FontAttr.Copy(in->m_font);
        m_ColorAttr.Copy(in->m_color);
        m_ShadingAttr.Copy(in->m_shadingBorder);
        m_ScriptAttr = in->m_script;
        m_DecorationAttr.Copy(in->m_decoration);
        SyncLogFontFromFormat();
        m_BangoAttr.Copy(in->m_bango);
    }
    m_Layout.bRelayout = 1;
}

void CEditNode::CopyFormatToFoNode(CQMXMLNode* pElement) {
    CFontAttr font;
    CDecorationAttr decoration;
    // Setters such as SetBold and SetFontSize change only the LOGFONT, so the font record may lag
    // behind. Deriving both records here exports the current format without altering the node.
    FormatFromLogFont(&font, &decoration);
    if (CFoBlockNode* b = dynamic_cast<CFoBlockNode*>(pElement)) {
        b->m_font.Copy(font);
        b->m_color.Copy(m_ColorAttr);
        b->m_shadingBorder.Copy(m_ShadingAttr);
        b->m_decoration.Copy(decoration);
    } else if (CFoInlineNode* in = dynamic_cast<CFoInlineNode*>(pElement)) {
        in->m_font.Copy(font);
        in->m_color.Copy(m_ColorAttr);
        in->m_shadingBorder.Copy(m_ShadingAttr);
        in->m_script = m_ScriptAttr;
        in->m_decoration.Copy(decoration);
        in->m_bango.Copy(m_BangoAttr);
    }
}

// ---------------------------------------------------------------------------------------
// Font preparation

void CEditNode::PrepareLayoutLogFont(LOGFONTA* pOut) {
    *pOut = m_Layout.lf;
    // Text is measured unrotated in both writing directions; PrepareDisplayLogFont puts the angles
    // in for drawing.
    pOut->lfEscapement = 0;
    pOut->lfOrientation = 0;
    // The width comes from m_stretch, not from the stored lfWidth. For a height of -105, flat
    // gives 105 and condensed gives 26; 0 lets GDI pick the face's natural width.
    switch (m_FontAttr.m_stretch) {
    case 2:
        pOut->lfWidth = std::abs(pOut->lfHeight);
        break;
    case 1:
        pOut->lfWidth = std::abs(pOut->lfHeight / 4);
        break;
    default:
        pOut->lfWidth = 0;
        break;
    }
    if (m_ScriptAttr.m_position == 1 || m_ScriptAttr.m_position == 2) {
        // Multiplying before dividing keeps the integer result from dropping to 0. Height -105
        // becomes -60, a flat width of 105 becomes 60 and a condensed width of 26 becomes 14. This
        // has to follow the switch, which derives the width from the full height.
        pOut->lfHeight = pOut->lfHeight * 60 / 105;
        pOut->lfWidth = pOut->lfWidth * 60 / 105;
    }
}

void CEditNode::PrepareDisplayLogFont(LOGFONTA* pOut, int vertical) {
    LONG esc = m_Layout.lf.lfEscapement;
    LONG ori = m_Layout.lf.lfOrientation;
    PrepareLayoutLogFont(pOut);
    // GDI angles are in tenths of a degree, so 2700 turns the text by 270 degrees. Horizontal text
    // gets back the node's own angles, which the layout font had cleared.
    pOut->lfEscapement = vertical ? 2700 : esc;
    pOut->lfOrientation = vertical ? 2700 : ori;
}

// The measuring font stays in the node's own units, so the mapper has no influence on it.
BOOL CEditNode::CreateLayoutFont(CFont* pFont, CEditMapper*) {
    if (!pFont) return FALSE;
    LOGFONTA lf;
    PrepareLayoutLogFont(&lf);
    return pFont->CreateFontIndirect(&lf) ? TRUE : FALSE;
}

LOGFONTA CEditNode::DisplayLogFont(CEditMapper* pMapper) {
    LOGFONTA lf;
    // Without a mapper the font is horizontal and unscaled.
    PrepareDisplayLogFont(&lf, pMapper ? pMapper->m_bVertical : 0);
    if (pMapper) {
        // The height travels in cx and the width in cy, the reverse of SetFontSize, and both must
        // be read back in the same order.
        SIZE s{lf.lfHeight, lf.lfWidth};
        pMapper->DocToDeviceSizeNoSwap(&s);
        lf.lfHeight = s.cx;
        lf.lfWidth = s.cy;
    }
    return lf;
}

BOOL CEditNode::CreateDisplayFont(CFont* pFont, CEditMapper* pMapper) {
    if (!pFont) return FALSE;
    const LOGFONTA lf = DisplayLogFont(pMapper);
    return pFont->CreateFontIndirect(&lf) ? TRUE : FALSE;
}

// Walks the subtree in document order, carrying the current number along, and returns the last one
// in use. Neighbouring matches share a number and a gap starts the next: with 1 coming in, match,
// match, other, match gives 1, 1 and 2. The two flags belong to one child list, whose first match
// takes the incoming number unchanged.
int CEditNode::RenumberSerials(int a, int style, int kind, int width) {
    BOOL prevMatched = FALSE;
    BOOL firstMatch = TRUE;
    for (int i = 0, n = GetChildCount(); i < n; i++) {
        CEditNode* c = GetEditChild(i);
        // A null entry is passed over without clearing prevMatched, so it does not split a run.
        if (!c) continue;
        int d = a;
        int ck, cw;
        // EditKan nodes keep their line in the shading record's before fields, which
        // SetKanUnderlineKind and SetKanUnderlineWidth write; other nodes use the ordinary
        // underline.
        if ((DWORD)c->GetType() == NodeCode::EditKan) {
            ck = c->m_ShadingAttr.m_beforeKind;
            cw = c->m_ShadingAttr.m_beforeWidth;
        } else {
            ck = c->m_DecorationAttr.m_underlineKind;
            cw = c->m_DecorationAttr.m_underlineWidth;
        }
        if (c->m_BangoAttr.m_type == style && ck == kind && cw == width) {
            d = c->m_BangoAttr.m_fixedNumber;
            // A positive fixed number wins and counting goes on from it: a fixed 5 makes the next
            // separate run 6. Zero or less means the number is worked out from the position.
            if (d <= 0) d = firstMatch ? a : (prevMatched ? a : a + 1);
            c->m_nSerial = d;
            prevMatched = TRUE;
            firstMatch = FALSE;
        } else {
            prevMatched = FALSE;
        }
        // The child's subtree continues from the child's number, or from the unchanged one if it
        // did not match, and its result carries on to the next sibling.
        a = c->RenumberSerials(d, style, kind, width);
    }
    return a;
}
