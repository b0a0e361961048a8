// Every layout record of a sheet as text, one line per node, layout box and line record, so
// that two layouts of one tree compare line by line and a difference names its node.
#pragma once

#include "model/edit/EditBox.h"
#include "model/edit/EditContainer.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"

#include <cstdio>
#include <string>
#include <vector>

namespace layoutsnapshot {

// Gives the edges in the order left, top, right, bottom, so a box from 10 to 60 across and 0 to 20
// down reads (10,0,60,20).
inline std::string Rect(const RECT& r) {
    char b[64];
    std::snprintf(b, sizeof b, "(%ld,%ld,%ld,%ld)", (long)r.left, (long)r.top, (long)r.right, (long)r.bottom);
    return b;
}

inline std::string Info(const EDIT_LAYOUT_INFO& L) {
    char b[256];
    // Each value is cast to long to match its %ld, so a new field needs both a conversion and a
    // cast in the same position. A text longer than the buffer would be cut at 255 characters
    // rather than overrun it.
    std::snprintf(
        b, sizeof b,
        "hid=%ld rel=%ld w=%ld h=%ld asc=%ld axis=%ld lf=%ld/%ld/%ld tm=%ld/%ld/%ld/%ld line=%ld idx=%ld "
        "box=%ld page=%ld ",
        (long)L.nHidden, (long)L.bRelayout, (long)L.nWidth, (long)L.nHeight, (long)L.nAscent, (long)L.nAxis,
        (long)L.lf.lfHeight, (long)L.lf.lfWidth, (long)L.lf.lfWeight, (long)L.tm.tmHeight,
        (long)L.tm.tmAscent, (long)L.tm.tmDescent, (long)L.tm.tmAveCharWidth, (long)L.nLine,
        (long)L.nIndexInLine, (long)L.nBox, (long)L.nPage);
    // The format ends in a space, so the three rectangles follow directly; Rect returns a
    // std::string, which lets the char array be joined with +.
    return b + Rect(L.rcNode) + Rect(L.rcRef) + Rect(L.rcCell);
}

inline std::string Line(const EDIT_LINE_INFO& l) {
    char b[320];
    std::snprintf(
        b, sizeof b,
        " first=%ld last=%ld n=%ld nb=%ld aoa=%ld dba=%ld dbb=%ld ind=%ld sp=%ld sl=%ld wr=%ld/%ld lg=%ld",
        (long)l.nFirst, (long)l.nLast, (long)l.nCount, (long)l.nNonBreakCount, (long)l.nAscentOverAxis,
        (long)l.nDepthBelowAxis, (long)l.nDepthBelowBase, (long)l.nIndent, (long)l.nSpaceCount,
        (long)l.nSlack, (long)l.bWrapped, (long)l.bWordWrapped, (long)l.nLargestFont);
    return Info(l.info) + b;
}

// Appends the lines of one node and then those of its subtree, parents before children, so the
// first difference found is at the outermost node that differs along that branch.
inline void Walk(CEditNode* n, const std::string& path, std::vector<std::string>& out) {
    char extra[96];
    std::snprintf(extra, sizeof extra, " type=%08x serial=%d run=%d", (unsigned)n->GetType(), n->m_nSerial,
                  n->m_nSerialRun);
    // The serial and run are part of the text, so two trees with equal places still differ if
    // their nodes are numbered differently.
    out.push_back(path + " " + Info(n->m_Layout) + extra);
    if (CEditContainer* c = dynamic_cast<CEditContainer*>(n)) {
        out.push_back(path + " margin=" + std::to_string(c->m_MarginAttr.m_left));
        for (int b = 0; b < c->GetBoxCount(); ++b) {
            CEditBox* box = c->GetBox(b);
            // A null box writes no line, but the later boxes keep their own index in the path.
            if (!box) continue;
            const std::string bp = path + " box" + std::to_string(b);
            out.push_back(bp + " " + Info(box->m_Layout));
            for (int l = 0; l < box->GetLineCount(); ++l)
                out.push_back(bp + " line" + std::to_string(l) + " " + Line(box->Line(l)));
        }
    }
    // Tested separately rather than as an else, so a node that passes both casts writes both sets
    // of lines.
    if (CEditSentence* s = dynamic_cast<CEditSentence*>(n)) {
        out.push_back(path + " shared=" + std::to_string(s->m_nSharedIndent));
        out.push_back(path + " label " + Info(s->m_Label.m_Layout));
    }
    // Child indices extend the path: "2/0/3" is the fourth child of the first child of the sheet's
    // child 2.
    for (int i = 0; i < n->GetChildCount(); ++i)
        Walk(n->GetEditChild(i), path + "/" + std::to_string(i), out);
}

// Moves a relayout left owed are settled first, as every reader of the places does (unless
// settle is false: the records as they stand).
inline std::vector<std::string> Of(CEditPrint* sheet, bool settle = true) {
    if (settle) sheet->SettleMoves();
    std::vector<std::string> out;
    out.push_back("pages=" + std::to_string(sheet->m_nPageCount) + " w=" +
                  std::to_string(sheet->m_Layout.nWidth) + " h=" + std::to_string(sheet->m_Layout.nHeight));
    // The name template and the name layer are not reached through the sheet's own children, so
    // they are walked separately, under word prefixes that cannot be confused with the numeric
    // paths.
    Walk(&sheet->m_NameTemplate, "template", out);
    for (int k = 0; k < sheet->m_NameLayer.GetChildCount(); ++k)
        Walk(sheet->m_NameLayer.GetEditChild(k), "name" + std::to_string(k), out);
    for (int i = 0; i < sheet->GetChildCount(); ++i) Walk(sheet->GetEditChild(i), std::to_string(i), out);
    return out;
}

// The first line that differs, or empty when the two are the same.
inline std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // The labels fix the argument order: a is the relayout, b the whole layout. Lists of 10 and 12
    // lines that agree on the first 10 get past this loop and are reported by their counts.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return "relayout: " + a[i] + "\nwhole:    " + b[i];
    if (a.size() != b.size())
        return "record counts differ: " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    return std::string();
}

} // namespace layoutsnapshot
