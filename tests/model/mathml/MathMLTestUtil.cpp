/*
 * Turns formula trees and element trees into short one-line strings that tests compare with
 * literals or with each other. Dump walks a formula depth first: a row end becomes "/", a
 * character its quoted text, and a container its class name with its children in parentheses.
 * Ahead of the children, Own adds the layout fields and the characters a class embeds as members,
 * which the walk over children would not reach. DumpElements does the same for the element tree
 * between formula and XML. Texts pass through Utf8, so expected strings are UTF-8.
 */
#include "tests/model/mathml/MathMLTestUtil.h"

#include <cstdio>

namespace mathml_test {

// The names are the vocabulary of the expected strings in the tests, so changing one breaks those
// literals. A new node class needs a case here, since two unlisted types would both print "?" and
// look alike.
const char* ClassName(DWORD type) {
    switch (type) {
    case NodeCode::EditMathChar:
        return "Char";
    case NodeCode::EditMathCR:
        return "CR";
    case NodeCode::EditMath:
        return "Math";
    case NodeCode::EditMathCyukai:
        return "Cyukai";
    case NodeCode::EditFrac:
        return "Frac";
    case NodeCode::EditRoot:
        return "Root";
    case NodeCode::EditSqrt:
        return "Sqrt";
    case NodeCode::EditSub:
        return "Sub";
    case NodeCode::EditSuper:
        return "Super";
    case NodeCode::EditSubsup:
        return "Subsup";
    case NodeCode::EditPresub:
        return "Presub";
    case NodeCode::EditPresuper:
        return "Presuper";
    case NodeCode::EditPresubPresup:
        return "PresubPresup";
    case NodeCode::EditPresubSub:
        return "PresubSub";
    case NodeCode::EditOPresubSub:
        return "OPresubSub";
    case NodeCode::EditMulti:
        return "Multi";
    case NodeCode::EditUnder:
        return "Under";
    case NodeCode::EditOver:
        return "Over";
    case NodeCode::EditUnderover:
        return "Underover";
    case NodeCode::EditUnder2:
        return "Under2";
    case NodeCode::EditOver2:
        return "Over2";
    case NodeCode::EditUnderover2:
        return "Underover2";
    case NodeCode::EditOUnderover:
        return "OUnderover";
    case NodeCode::EditLongdiv:
        return "Longdiv";
    case NodeCode::EditFenced:
        return "Fenced";
    case NodeCode::EditMatrix:
        return "Matrix";
    case NodeCode::EditIntegral:
        return "Integral";
    case NodeCode::EditIntegralSub:
        return "IntegralSub";
    case NodeCode::EditIntegralSubsup:
        return "IntegralSubsup";
    case NodeCode::EditSigma:
        return "Sigma";
    case NodeCode::EditSigmaSub:
        return "SigmaSub";
    case NodeCode::EditSigmaSubsup:
        return "SigmaSubsup";
    case NodeCode::EditSigmaUnder:
        return "SigmaUnder";
    case NodeCode::EditSigmaUnderover:
        return "SigmaUnderover";
    default:
        return "?";
    }
}

namespace {

// Encodes one 16-bit unit at a time, independent of the system code page. U+2192, for example,
// takes the last branch: 0x2192 >> 12 is 2, giving E2; the middle six bits give 86 and the low six
// 92.
std::string Utf8(const CStringW& s) {
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i) {
        unsigned c = s.GetAt(i);
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Prints face, height, italic, weight and colour in a fixed order, then the numbering type and
// text if there is one.
std::string Format(CEditNode* c) {
    const LOGFONTA& lf = c->m_Layout.lf;
    // Roomy enough: a face name has at most 31 bytes in LOGFONTA, or 93 after conversion to UTF-8
    // at three bytes each, and the numbers are short.
    char buf[200];
    // The face name is converted from the ANSI code page to wide characters and then to UTF-8. The
    // temporary string behind c_str() lives until the call ends.
    snprintf(buf, sizeof buf, "{%s,%ld,i%d,w%ld,c%06lx", Utf8(CStringW(lf.lfFaceName)).c_str(),
             (long)lf.lfHeight, (int)lf.lfItalic, (long)lf.lfWeight, (unsigned long)c->m_ColorAttr.m_color);
    std::string s = buf;
    if (c->m_BangoAttr.m_type) {
        snprintf(buf, sizeof buf, ",b%d", c->m_BangoAttr.m_type);
        s += buf;
        // Appended as a string, not through buf, so a long text is not cut off.
        if (!c->m_BangoAttr.m_text.IsEmpty()) s += ":" + Utf8(c->m_BangoAttr.m_text);
    }
    return s + "}";
}

std::string Char(CEditNode* c, bool formats) {
    std::string s = "'" + Utf8(c->GetText()) + "'";
    if (formats) s += Format(c);
    return s;
}

// Layout fields that the conversion carries, and the embedded characters.
std::string Own(CEditNode* p, bool formats) {
    std::string s;
    char buf[100];
    // Printed only when a line is set, so ordinary containers stay short. Kind 2 with width 3
    // gives "u2/3 ".
    if (p->m_ShadingAttr.m_afterKind) {
        snprintf(buf, sizeof buf, "u%d/%d", p->m_ShadingAttr.m_afterKind, p->m_ShadingAttr.m_afterWidth);
        s += buf;
        if (p->m_BangoAttr.m_type) {
            snprintf(buf, sizeof buf, ",b%d", p->m_BangoAttr.m_type);
            s += buf;
        }
        s += " ";
    }
    switch ((DWORD)p->GetType()) {
    case NodeCode::EditFrac:
        if (static_cast<CEditFrac*>(p)->m_bBevelled) s += "bevelled ";
        break;
    case NodeCode::EditFenced:
        // The marks are dumped without formats, so for a fence only their text is compared. The
        // integral glyphs below are handled the same way.
        s += Char(&static_cast<CEditFenced*>(p)->m_Open, false) +
             Char(&static_cast<CEditFenced*>(p)->m_Close, false) + " ";
        break;
    case NodeCode::EditMatrix: {
        CEditMatrix* m = static_cast<CEditMatrix*>(p);
        // Rows by columns, alignment, border kind: "2x2 a1 f0 " is a 2 by 2 table with alignment 1
        // and no border.
        snprintf(buf, sizeof buf, "%dx%d a%d f%d ", m->m_nRows, m->m_nColumns, m->GetAlignment(),
                 m->m_ShadingAttr.m_borderKind);
        s += buf;
        break;
    }
    case NodeCode::EditOver2:
        s += "accent " + Char(&static_cast<CEditOver2*>(p)->m_Accent, formats) + " ";
        break;
    case NodeCode::EditUnder2:
        s += "accent " + Char(&static_cast<CEditUnder2*>(p)->m_Accent, formats) + " ";
        break;
    case NodeCode::EditUnderover2:
        s += "over " + Char(&static_cast<CEditUnderover2*>(p)->m_OverAccent, formats) + " under " +
             Char(&static_cast<CEditUnderover2*>(p)->m_UnderAccent, formats) + " ";
        break;
    case NodeCode::EditOUnderover:
        s += "op " + Char(&static_cast<CEditOUnderover*>(p)->m_Operator, formats) + " ";
        break;
    case NodeCode::EditOPresubSub:
        s += "op " + Char(&static_cast<CEditOPresubSub*>(p)->m_Letter, formats) + " ";
        break;
    case NodeCode::EditSigmaSub:
        // The sign sits one level deeper than an accent: the member is an object that holds the
        // character itself.
        s += "sign " + Char(&static_cast<CEditSigmaSub*>(p)->m_Sign.m_Sign, formats) + " ";
        break;
    case NodeCode::EditSigmaSubsup:
        s += "sign " + Char(&static_cast<CEditSigmaSubsup*>(p)->m_Sign.m_Sign, formats) + " ";
        break;
    case NodeCode::EditSigmaUnder:
        s += "sign " + Char(&static_cast<CEditSigmaUnder*>(p)->m_Sign.m_Sign, formats) + " ";
        break;
    case NodeCode::EditSigmaUnderover:
        s += "sign " + Char(&static_cast<CEditSigmaUnderover*>(p)->m_Sign.m_Sign, formats) + " ";
        break;
    case NodeCode::EditIntegralSub:
        s += "glyph " + Char(&static_cast<CEditIntegralSub*>(p)->m_Glyph.m_Glyph, false) + " ";
        break;
    case NodeCode::EditIntegralSubsup:
        s += "glyph " + Char(&static_cast<CEditIntegralSubsup*>(p)->m_Glyph.m_Glyph, false) + " ";
        break;
    // Other classes have nothing to add beyond the line after them, since their content is in
    // their children.
    default:
        break;
    }
    return s;
}

} // namespace

// Writes the element name, quoted text if not empty, "*" for a stretchy mo and "[cyukai]" for an
// answer, then the children in parentheses. A leaf gets no parentheses, and children are separated
// by blanks because names would otherwise run together.
std::string DumpElements(CQMXMLNode* p) {
    if (!p) return "null";
    std::string s = Utf8(ElementNameFromCode(p->GetType()));
    if (!p->GetText().IsEmpty()) s += "'" + Utf8(p->GetText()) + "'";
    // The type test has to come first, as the cast is valid only for an mo element.
    if (p->GetType() == ELEM_MO && static_cast<CMoNode*>(p)->m_bStretchy) s += "*";
    if (p->m_nMode == 2) s += "[cyukai]";
    if (p->GetChildCount() == 0) return s;
    s += "(";
    for (int i = 0; i < p->GetChildCount(); ++i) s += (i ? " " : "") + DumpElements(p->GetChildAt(i));
    return s + ")";
}

// With formats false the string shows structure and text alone, which keeps literals short.
std::string Dump(CEditNode* p, bool formats) {
    if (!p) return "null";
    DWORD type = (DWORD)p->GetType();
    // Row ends are handled before the character test, so they print as a bare "/" without quotes
    // or format.
    if (type == NodeCode::EditMathCR) return "/";
    // Leaf characters have the Character bit without the Container bit. A plain character prints
    // just its text, while others keep their class name in front, as in Sigma'...' for a sign
    // standing in a row.
    if ((type & NodeBits::Character) && !(type & NodeBits::Container))
        return std::string(type == NodeCode::EditMathChar ? "" : ClassName(type)) + Char(p, formats);
    std::string s = ClassName(type);
    s += "(" + Own(p, formats);
    // Children print without separators, since quotes, slashes and parentheses already mark where
    // each one ends.
    for (int i = 0; i < p->GetChildCount(); ++i) s += Dump(p->GetEditChild(i), formats);
    return s + ")";
}

} // namespace mathml_test
