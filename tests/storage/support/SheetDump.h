// A text dump of a loaded sheet for the storage tests: the sheet's own fields first, then one
// node per line, indented by depth, with the fields that loading and saving carry. The same
// sheet always gives the same text, so a load -> save -> load round trip can compare two dumps.
#pragma once

#include "model/edit/EditChar.h"
#include "model/edit/EditObject.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditTable.h"
#include "model/textparts/EditFloat.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "platform/win/CodePage.h"

#include <cstdio>
#include <string>

namespace sheetdump {

// Turns a loaded sheet into plain UTF-8 text so that tests can compare two sheets as strings.
// DumpSheet joins the sheet's fields, the name-field template and the body. The nodes go through
// DumpNode, which walks a subtree depth first and takes the text of a line from NodeLine; that
// picks the fields by node kind and builds them with the small number, colour and quoting helpers.
// No state is kept between calls, so the text depends on the sheet alone.
inline std::string Utf8(const std::u16string& s) {
    if (s.empty()) return std::string();
    // The first call has no buffer and measures; the second fills a string of exactly that many
    // bytes. The length is passed in, so no terminator is counted and a zero character inside the
    // text does not cut it short.
    int n = WideCharToMultiByte(CP_UTF8, 0, (LPCWSTR)s.data(), (int)s.size(), nullptr, 0, nullptr, nullptr);
    std::string out((size_t)(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, (LPCWSTR)s.data(), (int)s.size(), &out[0], n, nullptr, nullptr);
    return out;
}
inline std::string Utf8(const CStringW& s) {
    return Utf8(s.str());
}
// A cp932 text (faces, paths).
inline std::string Utf8(const char* ansi) {
    return Utf8(CStringW(ansi ? ansi : ""));
}

// Escapes line breaks so that a node stays on one line, and quotes and backslashes so that the end
// of the text is clear: a"b becomes "a\"b". Going byte by byte is sound in UTF-8, because the
// bytes of a multi-byte character are all 0x80 or above and cannot match the characters tested
// here.
inline std::string Quoted(const CStringW& s) {
    std::string out = "\"";
    for (char c : Utf8(s)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

// The leading space lets callers join fields with + and no separator of their own.
inline std::string Num(const char* name, long v) {
    char buf[64];
    snprintf(buf, sizeof buf, " %s=%ld", name, v);
    return buf;
}
// Only when not the default.
inline std::string NumIf(const char* name, long v, long def = 0) {
    // A missing field therefore means the default: for weight with the default 400, 400 gives
    // nothing and 700 gives " weight=700".
    return v == def ? std::string() : Num(name, v);
}
// A COLORREF as "#rrggbb".
inline std::string Color(const char* name, unsigned long v) {
    char buf[64];
    // A COLORREF holds red in its lowest byte, so the bytes are printed from the low end up:
    // 0x0000FF gives #ff0000.
    snprintf(buf, sizeof buf, " %s=#%02lx%02lx%02lx", name, v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    return buf;
}

inline std::string FileName(const CString& path) {
    const std::string& s = path.str();
    // Both separators count, and a path with neither is used whole. Without the folder, the same
    // picture loaded from two places dumps alike.
    size_t slash = s.find_last_of("/\\");
    return Utf8(slash == std::string::npos ? s.c_str() : s.c_str() + slash + 1);
}

// The character format: face and height always, the rest where it is set.
inline std::string Format(CEditNode* n) {
    const LOGFONTA& lf = n->m_Layout.lf;
    std::string s = " face=" + Utf8(lf.lfFaceName) + Num("h", lf.lfHeight);
    s += NumIf("weight", lf.lfWeight, 400) + NumIf("italic", lf.lfItalic);
    // Colour 0, black, counts as not set and leaves no field.
    if (n->m_ColorAttr.m_color) s += Color("color", n->m_ColorAttr.m_color);
    const CShadingBorderAttr& sb = n->m_ShadingAttr;
    // White and 0 both stand for no shading, so a change from one to the other does not show in
    // the dump.
    if (sb.m_shadingColor != 0xFFFFFF && sb.m_shadingColor != 0) s += Color("shade", sb.m_shadingColor);
    s += NumIf("hatch", sb.m_shadingPattern) + NumIf("before", sb.m_beforeKind) +
         NumIf("after", sb.m_afterKind);
    // The width is printed only beside a border kind; a width left over without a border is
    // ignored.
    if (sb.m_borderKind) s += Num("border", sb.m_borderKind) + Num("borderw", sb.m_borderWidth);
    const CDecorationAttr& d = n->m_DecorationAttr;
    s += NumIf("under", d.m_underlineKind) + NumIf("underw", d.m_underlineWidth) +
         NumIf("strike", d.m_lineThroughKind) + NumIf("strikew", d.m_lineThroughWidth);
    s += NumIf("stretch", n->m_FontAttr.m_stretch) + NumIf("script", n->m_ScriptAttr.m_position) +
         NumIf("script0", n->m_ScriptAttr.m_first, 1);
    const CBangoAttr& b = n->m_BangoAttr;
    // Without a label type the number and text are skipped, whatever they hold. With one, a fixed
    // number of -1 is left out, but the label text is printed even when empty.
    if (b.m_type)
        s += Num("bango", b.m_type) + NumIf("force", b.m_fixedNumber, -1) + " bangotext=" + Quoted(b.m_text);
    return s;
}

// Shading, borders and the serial label of a container.
inline std::string Decoration(CEditNode* n) {
    const CShadingBorderAttr& sb = n->m_ShadingAttr;
    std::string s = NumIf("hatch", sb.m_shadingPattern);
    // Unlike Format, this prints the width next to each kind, and only when the kind is set.
    if (sb.m_beforeKind) s += Num("before", sb.m_beforeKind) + Num("beforew", sb.m_beforeWidth);
    if (sb.m_afterKind) s += Num("after", sb.m_afterKind) + Num("afterw", sb.m_afterWidth);
    if (sb.m_shadingColor != 0xFFFFFF && sb.m_shadingColor != 0) s += Color("shade", sb.m_shadingColor);
    if (sb.m_borderKind) s += Num("border", sb.m_borderKind) + Num("borderw", sb.m_borderWidth);
    if (n->m_BangoAttr.m_type) s += Num("bango", n->m_BangoAttr.m_type);
    return s;
}

inline std::string Score(const CHaitenAttr& h) {
    return Num("type", h.m_type) + Num("p1", h.m_p1) + Num("p2", h.m_p2) + Num("p3", h.m_p3) +
           Num("vis", h.m_visibility) + " fence=" + Quoted(h.m_fence);
}

// The first branch that fits returns, so a node that fits several gets the fields of the earliest.
// The order is part of the result: CEditCR and CEditKan are tried before the general CEditChar,
// and moving a branch can change the dump.
inline std::string NodeLine(CEditNode* n) {
    const DWORD type = (DWORD)n->GetType();
    std::string s = n->GetRuntimeClass()->m_lpszClassName;
    s += NumIf("hidden", n->m_Layout.nHidden);
    if (auto* p = dynamic_cast<CEditSentence*>(n)) {
        s += Num("big", p->m_nBigIndex) + Num("small", p->m_nSmallIndex) + Num("kind", p->m_nPartKind);
        s += NumIf("width", p->m_FixedSize.m_first) + Score(p->m_Haiten);
        s += NumIf("linespacing", p->m_LineSpacingAttr.m_spacing) +
             NumIf("letterspacing", p->m_DecorationAttr.m_letterSpacing);
        const MONDAI_ID_NODE& id = p->m_MondaiId;
        // Only the first key is shown here, and only when it is not 0; DumpSheetFields prints all
        // six keys of the records in the ID list.
        s += Num("id", id.m_nQuestionId) + Num("sub", id.m_nSubId) + NumIf("key0", id.m_nKey[0]);
        return s;
    }
    if (type == NodeCode::EditHaiten) {
        auto* h = static_cast<CEditHaiten*>(n);
        return s + Num("stop", h->m_Layout.bCaretStop) + Score(h->m_Haiten);
    }
    if (auto* num = dynamic_cast<CEditNumberBase*>(n)) return s + Num("style", num->m_nStyle);
    if (auto* cr = dynamic_cast<CEditCR*>(n)) {
        s += Num("align", cr->m_LineFormat.m_align) + NumIf("spacing", cr->m_LineFormat.m_spacing);
        if (cr->GetText().GetLength()) s += " text=" + Quoted(cr->GetText());
        return s + Format(n);
    }
    if (auto* kan = dynamic_cast<CEditKan*>(n)) return s + Num("mode", kan->m_nFrameMode) + Decoration(n);
    if (type == NodeCode::EditRuby) return s + Decoration(n);
    if (auto* c = dynamic_cast<CEditChar*>(n)) return s + " " + Quoted(c->GetText()) + Format(n);
    if (auto* f = dynamic_cast<CEditFloat*>(n)) return s + Num("side", f->GetWrapSide());
    if (auto* t = dynamic_cast<CEditTable*>(n))
        return s + Num("rows", t->m_nRows) + Num("cols", t->m_nColumns) + Decoration(n);
    if (type == NodeCode::EditCell) return s + Decoration(n);
    if (auto* k = dynamic_cast<CEditOkurigana*>(n))
        return s + Num("side", k->m_nSide) + NumIf("mode", n->m_nMode);
    if (auto* g = dynamic_cast<CEditGraphic*>(n))
        return s + Num("px", g->m_nPixelWidth) + Num("py", g->m_nPixelHeight) + Num("w", g->m_Layout.nWidth) +
               Num("h", g->m_Layout.nHeight) + " file=" + FileName(g->m_strPath);
    if (auto* o = dynamic_cast<CEditObject*>(n))
        return s + Num("w", o->m_Layout.nWidth) + Num("h", o->m_Layout.nHeight) +
               " file=" + FileName(o->m_strSourcePath) + (o->GetItem() ? " item" : "");
    // A test of bits, not of one code, so it takes in whatever formula nodes no earlier branch has
    // claimed. Nodes that reach the last return show just their class name and hidden flag.
    if (type & NodeBits::Formula) return s + NumIf("under", n->m_ShadingAttr.m_afterKind);
    return s;
}

// Writes the node before its children, in child order, so a moved node changes the text as much as
// a changed one. Each level adds two spaces: depth 2 starts with four.
inline void DumpNode(std::string& out, CEditNode* n, int depth) {
    out.append((size_t)depth * 2, ' ');
    out += NodeLine(n) + "\n";
    for (int i = 0; i < n->GetChildCount(); ++i) DumpNode(out, n->GetEditChild(i), depth + 1);
}

// The sheet's own fields and its question-ID list, without the nodes.
inline std::string DumpSheetFields(CEditPrint* sheet) {
    std::string s;
    s += "program=" + Quoted(sheet->m_strSearchProgId) + "\n";
    s += "info=" + Quoted(sheet->m_strSearchInfo) + "\n";
    s += "ids version=" + std::to_string(sheet->m_nIdListForm) + "\n";
    for (MONDAI_ID_NODE* r : sheet->m_IdList) {
        s += "  id kind=" + std::to_string(r->m_nKind) + " keys=";
        for (int i = 0; i < 6; ++i) s += std::to_string(r->m_nKey[i]) + (i < 5 ? "," : "");
        s += Num("id", r->m_nQuestionId) + Num("sub", r->m_nSubId) + Num("extra", r->m_nModified) + "\n";
    }
    SIZE page = sheet->GetPageSize(nullptr);
    RECT m;
    sheet->GetMargins(&m);
    s += "page" + Num("w", page.cx) + Num("h", page.cy) + Num("left", m.left) + Num("top", m.top) +
         Num("right", m.right) + Num("bottom", m.bottom) + Num("columns", sheet->m_PageSize.m_columns) +
         Num("vertical", sheet->m_Layout.nVertical) + "\n";
    s += "layout mode=" + std::to_string(sheet->m_nLayoutMode) +
         Num("linespacing", sheet->m_LineSpacingAttr.m_spacing) +
         Num("letterspacing", sheet->m_DecorationAttr.m_letterSpacing) + "\n";
    s += "name pages=";
    // Pages count from 1. With fields on pages 1 and 3 and two children in the layer the line
    // reads "name pages=1 3 fields=2".
    for (int p = 1; p <= SHEET_PAGE_RECORDS; ++p)
        if (sheet->GetPageNameField(p)) s += std::to_string(p) + " ";
    s += "fields=" + std::to_string(sheet->m_NameLayer.GetChildCount()) + "\n";
    return s;
}

// The whole sheet: its fields, the name-field template, then the body.
inline std::string DumpSheet(CEditPrint* sheet) {
    std::string s = DumpSheetFields(sheet);
    s += "template:\n";
    // The template is dumped as a node with its own line, while the body below starts at the
    // sheet's children and leaves out the sheet node.
    DumpNode(s, &sheet->m_NameTemplate, 1);
    s += "body:\n";
    for (int i = 0; i < sheet->GetChildCount(); ++i) DumpNode(s, sheet->GetEditChild(i), 1);
    return s;
}

// Only the body.
inline std::string DumpBody(CEditPrint* sheet) {
    std::string s;
    // Depth 0 here, against 1 in DumpSheet, so this text compares only with another DumpBody.
    for (int i = 0; i < sheet->GetChildCount(); ++i) DumpNode(s, sheet->GetEditChild(i), 0);
    return s;
}

} // namespace sheetdump
