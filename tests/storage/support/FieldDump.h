// Every stored field of every node of a sheet, one node a line, for the load -> save -> load
// tests: the layout record's kept values, the whole font, every format record, the node's own
// fields and the characters a node carries inside it. A second check compares the nodes'
// archive images, so that a field this dump does not name still counts.
#pragma once

#include "model/edit/EditChar.h"
#include "model/edit/EditObject.h"
#include "model/formula/EditFenced.h"
#include "model/formula/EditFrac.h"
#include "model/formula/EditMathChar.h"
#include "model/formula/EditMatrix.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditTable.h"
#include "model/textparts/EditFloat.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "platform/afx/Archive.h"
#include "platform/afx/MemFile.h"
#include "tests/storage/support/SheetDump.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace fielddump {

using sheetdump::Num;
using sheetdump::Quoted;
using sheetdump::Utf8;

// Begins with a space so that fields can be joined without separators. The buffer leaves 45
// characters for the name beside a 16-digit value, the space, the equals sign and the terminator;
// snprintf cuts anything longer.
inline std::string Hex(const char* name, unsigned long v) {
    char buf[64];
    snprintf(buf, sizeof buf, " %s=%lx", name, v);
    return buf;
}

// Prints every member of LOGFONTA, so two fonts that differ in any field give different lines.
inline std::string Font(const LOGFONTA& lf) {
    return " lf(" + Utf8(lf.lfFaceName) + Num("h", lf.lfHeight) + Num("w", lf.lfWidth) +
           Num("esc", lf.lfEscapement) + Num("ori", lf.lfOrientation) + Num("weight", lf.lfWeight) +
           Num("it", lf.lfItalic) + Num("ul", lf.lfUnderline) + Num("so", lf.lfStrikeOut) +
           Num("cs", lf.lfCharSet) + Num("out", lf.lfOutPrecision) + Num("clip", lf.lfClipPrecision) +
           Num("q", lf.lfQuality) + Num("pf", lf.lfPitchAndFamily) + ")";
}

// The format records every node carries.
inline std::string Records(CEditNode* n) {
    // This record is kept apart from the LOGFONTA in the layout, which Font prints. A load that
    // restores only one of the two shows up as a difference.
    const CFontAttr& f = n->m_FontAttr;
    std::string s = " font(" + Utf8(f.m_face) + Num("size", f.m_size) + Num("stretch", f.m_stretch) +
                    Num("it", f.m_italic) + Num("weight", f.m_weight) + ")";
    s += Hex("color", n->m_ColorAttr.m_color);
    const CShadingBorderAttr& b = n->m_ShadingAttr;
    // substr(1) drops the space Hex puts in front, so that the group opens as "shade(c=".
    s += " shade(" + Hex("c", b.m_shadingColor).substr(1) + Num("pat", b.m_shadingPattern) +
         Num("border", b.m_borderKind) + Num("bw", b.m_borderWidth) + Num("before", b.m_beforeKind) +
         Num("beforew", b.m_beforeWidth) + Num("after", b.m_afterKind) + Num("afterw", b.m_afterWidth) + ")";
    s += " script(" + std::to_string(n->m_ScriptAttr.m_first) + "," +
         std::to_string(n->m_ScriptAttr.m_position) + ")";
    s += " fixed(" + std::to_string(n->m_FixedSize.m_first) + "," + std::to_string(n->m_FixedSize.m_second) +
         ")";
    const CDecorationAttr& d = n->m_DecorationAttr;
    s += " deco(" + std::to_string(d.m_first) + Num("ls", d.m_letterSpacing) + Num("third", d.m_third) +
         Num("uw", d.m_underlineWidth) + Num("sw", d.m_lineThroughWidth) + Num("uk", d.m_underlineKind) +
         Num("sk", d.m_lineThroughKind) + ")";
    const CBangoAttr& g = n->m_BangoAttr;
    s += " bango(" + std::to_string(g.m_fixedNumber) + Num("type", g.m_type) + " " + Utf8(g.m_face) +
         Num("size", g.m_size) + " " + Quoted(g.m_text) + ")";
    return s;
}

// Shared by containers and the three line break classes below, so the same record reads the same
// wherever it is stored.
inline std::string LineFormat(const CLineSpacingAttr& a) {
    return " line(" + std::to_string(a.m_first) + "," + std::to_string(a.m_spacing) + "," +
           std::to_string(a.m_third) + "," + std::to_string(a.m_align) + ")";
}

// Used for the score inside a sentence and for the score node, which hold the same record type.
inline std::string Score(const CHaitenAttr& h) {
    return " score(" + std::to_string(h.m_type) + Num("second", h.m_second) + Num("p1", h.m_p1) +
           Num("p2", h.m_p2) + Num("p3", h.m_p3) + Num("vis", h.m_visibility) + " " + Quoted(h.m_fence) + ")";
}

// The fields of the node itself, without its children.
inline std::string NodeFields(CEditNode* n) {
    std::string s = n->GetRuntimeClass()->m_lpszClassName;
    // The cast to DWORD cuts the type to 32 bits before it is widened, so a type of -1 prints as
    // ffffffff even where unsigned long has 64 bits.
    s += Hex("type", (unsigned long)(DWORD)n->GetType()) + " " + Quoted(n->GetText()) +
         Num("blank", n->m_bBlank) + Num("kind", n->m_nTemplateKind) + Num("mode", n->m_nMode) +
         Num("spare", n->m_nSpare);
    // The layout's bRelayout is not printed: it asks for a new layout and may differ between two
    // sheets with equal content.
    const EDIT_LAYOUT_INFO& l = n->m_Layout;
    s += Num("hidden", l.nHidden) + Num("stop", l.bCaretStop) + Num("w", l.nWidth) + Num("h", l.nHeight) +
         Num("vert", l.nVertical);
    s += " rc(" + std::to_string(l.rcNode.left) + "," + std::to_string(l.rcNode.top) + "," +
         std::to_string(l.rcNode.right) + "," + std::to_string(l.rcNode.bottom) + ")";
    s += Font(l.lf) + Records(n);
    // From here on the tests are separate ifs, not a chain, so a node adds the fields of each
    // listed class that it is or derives from. A new node class with stored fields needs its own
    // line here to appear in the dump.
    if (auto* c = dynamic_cast<CEditContainer*>(n)) {
        const CMarginAttr& m = c->m_MarginAttr;
        s += " margin(" + std::to_string(m.m_left) + "," + std::to_string(m.m_top) + "," +
             std::to_string(m.m_right) + "," + std::to_string(m.m_bottom) + ")" +
             LineFormat(c->m_LineSpacingAttr);
    }
    if (auto* c = dynamic_cast<CEditChar*>(n)) s += Num("content", c->m_nContentKind);
    if (auto* cr = dynamic_cast<CEditCR*>(n)) s += LineFormat(cr->m_LineFormat);
    if (auto* cr = dynamic_cast<CEditKanCR*>(n)) s += LineFormat(cr->m_LineFormat);
    if (auto* cr = dynamic_cast<CEditMathCR*>(n)) s += LineFormat(cr->m_LineFormat);
    if (auto* p = dynamic_cast<CEditSentence*>(n)) {
        const MONDAI_ID_DATA& id = p->m_MondaiId;
        s += Num("big", p->m_nBigIndex) + Num("small", p->m_nSmallIndex) + Num("part", p->m_nPartKind) +
             Score(p->m_Haiten) + " id(" + std::to_string(id.m_nKind);
        for (int k : id.m_nKey) s += "," + std::to_string(k);
        s += Num("id", id.m_nQuestionId) + Num("sub", id.m_nSubId) + Num("mod", id.m_nModified) + ")";
    }
    if (auto* h = dynamic_cast<CEditHaiten*>(n)) s += Score(h->m_Haiten);
    if (auto* num = dynamic_cast<CEditNumberBase*>(n)) s += Num("style", num->m_nStyle);
    // The hyphen is a member of the block and not a child, so the walk in Dump would miss it; its
    // fields are nested in this line instead.
    if (auto* kan = dynamic_cast<CEditKan*>(n))
        s += Num("form", kan->m_nFrameMode) + " hyphen{" + NodeFields(&kan->m_Hyphen) + "}";
    if (auto* k = dynamic_cast<CEditKunten*>(n))
        s += Num("limit", k->m_nCharLimit) + Num("ratio", k->m_nAdvanceRatio);
    if (auto* k = dynamic_cast<CEditOkurigana*>(n)) s += Num("side", k->m_nSide);
    if (auto* f = dynamic_cast<CEditFloat*>(n))
        s += " float(" + std::to_string(f->m_FloatRecord.m_first) + "," +
             std::to_string(f->m_FloatRecord.m_second) + ")";
    if (auto* t = dynamic_cast<CEditTable*>(n)) s += Num("rows", t->m_nRows) + Num("cols", t->m_nColumns);
    if (auto* m = dynamic_cast<CEditMathChar*>(n)) s += Num("stretchy", m->m_nStretchy);
    if (auto* f = dynamic_cast<CEditFrac*>(n)) s += Num("bevelled", f->m_bBevelled);
    // The two fences are members as well, and are nested for the same reason as the kanbun hyphen.
    if (auto* f = dynamic_cast<CEditFenced*>(n))
        s += " open{" + NodeFields(&f->m_Open) + "} close{" + NodeFields(&f->m_Close) + "}";
    if (auto* m = dynamic_cast<CEditMatrix*>(n))
        s += Num("rows", m->m_nRows) + Num("cols", m->m_nColumns) + Num("gap", m->m_nColumnGap);
    if (auto* g = dynamic_cast<CEditGraphic*>(n)) {
        const IMAGE_FILE_INFO& i = g->m_FileInfo;
        const size_t bytes = g->m_hImage ? GlobalSize(g->m_hImage) : 0;
        // Each byte turns the hash into hash * 33 + byte, wrapping on overflow. A single byte 1
        // gives 5381 * 33 + 1 = 177574, printed as 2b5a6; without image data 1505 is printed. The
        // wrap depends on the width of unsigned long, so compare hashes made on the same platform.
        unsigned long hash = 5381;
        // The handle is locked only if there is one, and unlocked only if the lock gave a pointer,
        // so the calls stay paired.
        if (const BYTE* p = g->m_hImage ? static_cast<const BYTE*>(GlobalLock(g->m_hImage)) : nullptr) {
            for (size_t k = 0; k < bytes; ++k) hash = hash * 33 + p[k];
            GlobalUnlock(g->m_hImage);
        }
        // The file's name is the save's own; what it holds is not.
        const std::string path = g->m_strPath.str();
        // Only the part from the last dot is kept: "p1.png" gives ".png", and a name without a dot
        // gives nothing after "ext=".
        const size_t dot = path.rfind('.');
        s += Num("px", g->m_nPixelWidth) + Num("py", g->m_nPixelHeight) + Num("format", i.Format) +
             Num("fw", i.Width) + Num("fh", i.Height) + Num("bpp", i.BitsPerPixel) +
             Num("image", (long)bytes) + Hex("hash", hash) +
             " ext=" + (dot == std::string::npos ? std::string() : path.substr(dot));
    }
    // Tells only whether the object has an item; a difference inside the item does not show here.
    if (auto* o = dynamic_cast<CEditObject*>(n)) s += o->GetItem() ? " item" : " no-item";
    return s;
}

// Writes the node before its children, in child order, two spaces deeper per level. A node that
// moved to another parent therefore changes the dump even if its own fields are the same.
inline void Dump(std::string& out, CEditNode* n, int depth) {
    out.append((size_t)depth * 2, ' ');
    out += NodeFields(n) + "\n";
    for (int i = 0; i < n->GetChildCount(); ++i) Dump(out, n->GetEditChild(i), depth + 1);
}

// The sheet's own fields, the name-field template, every placed name field and the body.
inline std::string DumpSheet(CEditPrint* sheet) {
    std::string s = sheetdump::DumpSheetFields(sheet);
    // The template and the name layer are members of the sheet, so the body loop over its children
    // does not reach them. The headings are written even when a part is empty, which keeps the
    // parts apart.
    s += "template:\n";
    Dump(s, &sheet->m_NameTemplate, 1);
    s += "placed:\n";
    for (int i = 0; i < sheet->m_NameLayer.GetChildCount(); ++i)
        Dump(s, sheet->m_NameLayer.GetEditChild(i), 1);
    s += "body:\n";
    for (int i = 0; i < sheet->GetChildCount(); ++i) Dump(s, sheet->GetEditChild(i), 1);
    return s;
}

// The archive image of each top-level node of the sheet (template, placed name fields, body),
// with the file paths of pictures and objects left out: a save names its files anew.
inline std::vector<std::string> ArchiveImages(CEditPrint* sheet) {
    // The order is fixed, template first, so images of two sheets can be compared entry by entry.
    std::vector<CEditNode*> nodes{&sheet->m_NameTemplate};
    for (int i = 0; i < sheet->m_NameLayer.GetChildCount(); ++i)
        nodes.push_back(sheet->m_NameLayer.GetEditChild(i));
    for (int i = 0; i < sheet->GetChildCount(); ++i) nodes.push_back(sheet->GetEditChild(i));
    // A std::function, because the lambda calls itself for the children and needs a name it can
    // capture.
    std::function<void(CQMXMLNode*)> forgetPaths = [&](CQMXMLNode* n) {
        // This empties the paths in the sheet itself, not in a copy. Take DumpSheet first if both
        // are wanted, since its "ext=" comes from this path.
        if (auto* g = dynamic_cast<CEditGraphic*>(n)) g->m_strPath.Empty();
        if (auto* o = dynamic_cast<CEditObject*>(n)) o->m_strSourcePath.Empty();
        for (CQMXMLNode* c : n->GetChildren()) forgetPaths(c);
    };
    std::vector<std::string> images;
    for (CEditNode* n : nodes) {
        forgetPaths(n);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            n->Serialize(ar);
            // Closing writes out what the archive still buffers; the length read below would
            // otherwise be short.
            ar.Close();
        }
        const ULONGLONG size = file.GetLength();
        std::string bytes((size_t)size, '\0');
        // Storing left the position at the end of the file, where a read would return nothing.
        file.SeekToBegin();
        if (size) file.Read(&bytes[0], (UINT)size);
        // The string is used as a byte buffer with its own length, so zero bytes inside an image
        // are kept and compared.
        images.push_back(bytes);
    }
    return images;
}

} // namespace fielddump
