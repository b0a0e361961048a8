/*
 * Turns a node tree into DOM elements by mutual recursion: WriteMathAttributes picks the token or
 * container writer by node type, and WriteContainer creates a DOM child for each non-null child
 * node and hands it back to WriteMathAttributes. The caller supplies the top element, already
 * named. Several defaults, such as black text or a white background, are left out, so a reader of
 * the XML has to know them. Nothing is kept between calls.
 */
#include "model/xml/MathWriter.h"

#include "model/core/ColorText.h"
#include "model/core/Units.h"
#include "model/xml/ElementNodes.h"

#include <cstdlib>

namespace {

// Attaching replaces an attribute of the same name, so writing one name twice on an element keeps
// the last value.
void Put(const IXMLDOMDocumentPtr& doc, const IXMLDOMElementPtr& element, const WCHAR* name,
         const CStringW& value) {
    IXMLDOMAttributePtr attr = doc->createAttribute(name);
    attr->put_text(value.GetString());
    element->setAttributeNode(attr);
}

// "10pt" or "10.5pt" of the length's absolute value.
CStringW PointText(int length) {
    int points = 0, fraction = 0;
    UnitsToHalfPoints(std::abs(length), points, fraction);
    CStringW s;
    if (fraction == 0)
        Format(s, u"%dpt", points);
    else
        Format(s, u"%d.%dpt", points, fraction);
    return s;
}

const WCHAR* LineKindName(int kind) {
    static const WCHAR* const kNames[] = {u"solid",    u"double",       u"dotted", u"dashed",
                                          u"dot-dash", u"dot-dot-dash", u"wave"};
    // Kinds start at 1, so kind 3 is kNames[2], dotted. Anything outside 1 to 7 gives an empty
    // string instead of an index outside the table.
    return kind >= 1 && kind <= 7 ? kNames[kind - 1] : u"";
}

#if !QM_MODEL_FIGURE
// Labels in figures carry no serial numbers.
CStringW Decimal(int n) {
    CStringW s;
    Format(s, u"%d", n);
    return s;
}

const WCHAR* BangoTypeName(int type) {
    static const WCHAR* const kNames[] = {u"maru", u"kakko", u"kana", u"alpha", u"alpha-cap", u"string"};
    return type >= 1 && type <= 6 ? kNames[type - 1] : u"";
}

void PutBango(const IXMLDOMDocumentPtr& doc, const IXMLDOMElementPtr& el, const CBangoAttr& b) {
    // A type below 1 means no number at all, so the other number settings are ignored with it.
    if (b.m_type < 1) return;
    Put(doc, el, u"bango-type", BangoTypeName(b.m_type));
    if (b.m_type == BANGO_STRING) Put(doc, el, u"bango-string", b.m_text);
    if (b.m_fixedNumber >= 1) Put(doc, el, u"bango-force", Decimal(b.m_fixedNumber));
    if (b.m_face[0]) Put(doc, el, u"bango-font-family", CStringW(b.m_face));
    if (b.m_size != 0) Put(doc, el, u"bango-font-size", PointText(b.m_size));
}
#endif

void WriteToken(const CMathElemNode* n, const IXMLDOMDocumentPtr& doc, const IXMLDOMElementPtr& el) {
    if (n->m_bBlank) Put(doc, el, u"xml:space", u"preserve");
    Put(doc, el, u"mathfamily", CStringW(n->m_font.m_face));
    Put(doc, el, u"mathsize", PointText(n->m_font.m_size));
    // Only weight 700 counts as bold: a weight of 600 without italic writes no mathvariant.
    bool bold = n->m_font.m_weight == 700, italic = n->m_font.m_italic == 1;
    if (bold || italic)
        Put(doc, el, u"mathvariant", bold && italic ? u"bold-italic" : bold ? u"bold" : u"italic");
    if (n->m_color.m_color != 0) Put(doc, el, u"mathcolor", ColorToName(n->m_color.m_color));
    if (n->m_shadingBorder.m_shadingColor != 0xFFFFFF)
        Put(doc, el, u"mathbackground", ColorToName(n->m_shadingBorder.m_shadingColor));
    const CDecorationAttr& d = n->m_decoration;
    if (d.m_underlineKind >= 1 && d.m_underlineKind <= 7)
        Put(doc, el, u"mathunderlinestyle", LineKindName(d.m_underlineKind));
    if (d.m_underlineKind == ATTR_LINE_SOLID && d.m_underlineWidth == ATTR_WIDTH_THICK)
        Put(doc, el, u"mathunderlinewidth", u"thick");
    if (n->m_nType == ELEM_MO) {
        const CMoNode* mo = dynamic_cast<const CMoNode*>(n);
        if (mo && mo->m_bStretchy) Put(doc, el, u"stretchy", u"true");
    }
#if !QM_MODEL_FIGURE
    PutBango(doc, el, n->m_bango);
#endif
    // Text with markup characters goes into a CDATA section (the document splits one that
    // would hold "]]>").
    const CStringW& text = n->GetText();
    if (text.Find(u'<') < 0 && text.Find(u'>') < 0)
        el->put_text(text.GetString());
    else
        el->appendChild(doc->createCDATASection(text.GetString()));
}

void WriteContainer(const CMathElemNode* n, const IXMLDOMDocumentPtr& doc, const IXMLDOMElementPtr& el) {
    const CShadingBorderAttr& sb = n->m_shadingBorder;
    const int code = n->m_nType;
    if (sb.m_afterKind >= 1 && sb.m_afterKind <= 7)
        Put(doc, el, u"border-after-style", LineKindName(sb.m_afterKind));
    if (sb.m_afterKind != 0 && sb.m_afterWidth == ATTR_WIDTH_THICK)
        Put(doc, el, u"border-after-width", u"thick");
#if !QM_MODEL_FIGURE
    // A container carries a number only when it has a line after it, unlike a token, which is
    // numbered whenever its type is set.
    if (sb.m_afterKind != 0) PutBango(doc, el, n->m_bango);
#endif
    // qmtype has a second use on tables below; the two tests need different node types, so neither
    // value can overwrite the other.
    if ((code == ELEM_MATH || code == ELEM_MROW) && n->m_nMode == 2) Put(doc, el, u"qmtype", u"cyukai");
    if (code == ELEM_MFRAC) {
        const CMfracNode* f = dynamic_cast<const CMfracNode*>(n);
        if (f && f->m_bBevelled) Put(doc, el, u"bevelled", u"true");
    }
    if (code == ELEM_MFENCED) {
        if (const CMfencedNode* f = dynamic_cast<const CMfencedNode*>(n)) {
            Put(doc, el, u"open", f->m_strOpen);
            Put(doc, el, u"close", f->m_strClose);
        }
    }
    if (code == ELEM_MTABLE) {
#if !QM_MODEL_FIGURE
        const CMtableNode* t = dynamic_cast<const CMtableNode*>(n);
        if (t && t->m_bLines) Put(doc, el, u"qmtype", u"lines");
#endif
        if (sb.m_borderKind == ATTR_LINE_SOLID) Put(doc, el, u"frame", u"solid");
        int align = n->m_lineSpacing.m_align;
        // Centre is the default and is omitted. With 0 the result is left, with 2 right; any other
        // non-centre value is written out as center.
        if (align != ATTR_ALIGN_CENTER)
            Put(doc, el, u"columnalign", align == 0 ? u"left" : align == 2 ? u"right" : u"center");
    }
    for (const CQMXMLNode* child : n->GetChildren()) {
        if (!child) continue;
        // The child is attached before it is filled, so one whose writing fails midway stays in
        // the tree with what it had received. A failure while creating or attaching it is caught
        // in this element's own call instead, and ends the remaining children too.
        IXMLDOMElementPtr sub = doc->createElement(ElementNameFromCode(child->m_nType).GetString());
        el->appendChild(sub);
        WriteMathAttributes(child, doc, sub);
    }
}

} // namespace

void WriteMathAttributes(const CQMXMLNode* pNode, const IXMLDOMDocumentPtr& doc,
                         const IXMLDOMElementPtr& element) {
    try {
        // The cast gives null for a null node as well as for one of another class; both leave the
        // element as it is.
        const CMathElemNode* n = dynamic_cast<const CMathElemNode*>(pNode);
        if (!n) return;
        // Relies on the token codes forming one unbroken range from ELEM_MI to ELEM_MTEXT; a new
        // token type has to be numbered inside it.
        if (n->m_nType >= ELEM_MI && n->m_nType <= ELEM_MTEXT)
            WriteToken(n, doc, element);
        else
            WriteContainer(n, doc, element);
    } catch (...) {
        // The rest of this element is left out; the parent goes on with its next child.
    }
}
