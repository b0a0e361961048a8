// From XML attributes to the typed members of element nodes.
#include "model/core/ColorText.h"
#include "model/core/QMXMLNode.h"
#include "model/core/TextScan.h"
#include "model/core/Units.h"
#include "model/xml/ElementNodes.h"

namespace {

bool Is(const CStringW& s, const WCHAR* text) {
    return s == text;
}
// Matches the word anywhere in the value, so a list such as "underline line-through" satisfies
// both tests made on it.
bool Has(const CStringW& s, const WCHAR* word) {
    return s.Find(word) >= 0;
}

// The scanner reports sign and magnitude separately; the sign is applied first and the result then
// clamped to the range of int.
int Integer(const CStringW& value) {
    CScannedNumber n = ScanNumber(value.GetString(), false);
    return ClampInt(n.negative ? -n.integer : n.integer);
}

// The line kind named by the value; the member stays when the value names none.
void LineKind(const CStringW& value, int& member) {
    // The order is part of the meaning, since the position plus one is stored: "solid" gives 1,
    // "dotted" 3 and "wave" 7. A new name goes at the end, and the loop's count must grow with it.
    static const WCHAR* const kNames[] = {u"solid",    u"double",       u"dotted", u"dashed",
                                          u"dot-dash", u"dot-dot-dash", u"wave"};
    for (int i = 0; i < 7; ++i)
        if (value == kNames[i]) {
            member = i + 1;
            return;
        }
}

// Two-way choice: whatever is not exactly "thick" becomes thin, so the member is always
// overwritten, unlike in LineKind.
int ThickOrThin(const CStringW& value) {
    return value == u"thick" ? ATTR_WIDTH_THICK : ATTR_WIDTH_THIN;
}

// A frame's width: the width keywords stand for their line widths ("thick" is the thick line
// that the writer writes), anything else is a length.
int BorderWidth(const CStringW& value) {
    if (value == u"thick") return ATTR_WIDTH_THICK;
    // The middle width has no named constant here; it is stored as a plain 2.
    if (value == u"medium") return 2;
    if (value == u"thin") return ATTR_WIDTH_THIN;
    return ParseLength(value);
}

// Overload for face names held in a character array; the one below serves CString members. The
// member's type picks between them, and both convert the wide text to ANSI.
void Ansi(const CStringW& value, char* face) {
    SetAttrFace(face, value.GetAnsi());
}
void Ansi(const CStringW& value, CString& member) {
    member = CString(value.GetAnsi());
}

// Returns whether the name was one of the bango attributes, not whether its value was understood.
// Callers use that to stop, or to go on with their own names.
bool Bango(const CStringW& name, const CStringW& value, CBangoAttr& bango) {
    if (Is(name, u"bango-type")) {
        static const WCHAR* const kTypes[] = {u"maru", u"kakko", u"kana", u"alpha", u"alpha-cap", u"string"};
        // Reset first, so an unknown type name clears an earlier one instead of leaving it. A
        // known name stores its position plus one: "kakko" gives 2, "string" 6.
        bango.m_type = BANGO_NONE;
        for (int i = 0; i < 6; ++i)
            if (value == kTypes[i]) bango.m_type = i + 1;
    } else if (Is(name, u"bango-string")) {
        bango.m_text = value;
    } else if (Is(name, u"bango-force")) {
        bango.m_fixedNumber = Integer(value);
    } else if (Is(name, u"bango-font-family")) {
        Ansi(value, bango.m_face);
    } else if (Is(name, u"bango-font-size")) {
        bango.m_size = ParseLength(value);
    } else {
        return false;
    }
    return true;
}

// Same contract as Bango: false means that the name is not a margin and nothing was changed.
bool Margins(const CStringW& name, const CStringW& value, CMarginAttr& m) {
    if (Is(name, u"margin-top"))
        m.m_top = ParseLength(value);
    else if (Is(name, u"margin-bottom"))
        m.m_bottom = ParseLength(value);
    else if (Is(name, u"margin-left"))
        m.m_left = ParseLength(value);
    else if (Is(name, u"margin-right"))
        m.m_right = ParseLength(value);
    else
        return false;
    return true;
}

// The font attributes shared by fo:block and fo:inline.
bool Font(const CStringW& name, const CStringW& value, CFontAttr& font) {
    if (Is(name, u"font-size")) {
        font.m_size = ParseLength(value);
    } else if (Is(name, u"font-stretch")) {
        // Other values, "normal" among them, leave the stretch as it was.
        if (value == u"condensed") font.m_stretch = 1;
        if (value == u"expanded") font.m_stretch = 2;
    } else if (Is(name, u"font-style")) {
        // Unlike the stretch, style and weight are overwritten by whatever value arrives: "italic"
        // gives 1 and the rest 0, "bold" gives 700 and the rest 400.
        font.m_italic = value == u"italic" ? 1 : 0;
    } else if (Is(name, u"font-family")) {
        Ansi(value, font.m_face);
    } else if (Is(name, u"font-weight")) {
        font.m_weight = value == u"bold" ? 700 : 400;
    } else {
        return false;
    }
    return true;
}

// Selects by the element's type code, then checks the class with a cast, so a node whose class
// does not match its code is skipped. Unknown attribute names are ignored.
void ReadPrint(CQMXMLNode* node, const CStringW& name, const CStringW& value) {
    switch (node->m_nType) {
    case ELEM_IMG:
        if (auto* n = dynamic_cast<CImgNode*>(node))
            if (Is(name, u"src")) Ansi(value, n->m_strSrc);
        break;
    case ELEM_OBJECT:
        if (auto* n = dynamic_cast<CObjectNode*>(node)) {
            if (Is(name, u"data"))
                Ansi(value, n->m_strData);
            else if (Is(name, u"width"))
                n->m_nWidth = ParseLength(value);
            else if (Is(name, u"height"))
                n->m_nHeight = ParseLength(value);
        }
        break;
    case ELEM_DNO:
    case ELEM_NO:
        if (auto* n = dynamic_cast<CNumberElemNode*>(node)) {
#if QM_MODEL_FIGURE
            // The figure editor's parser knows the ten styles "a" to "j", whole values only;
            // any other attribute clears the style too.
            n->m_nNumberingStyle = -1;
            // The length is tested before the character is read. "a" gives 0 and "j" gives 9;
            // other values keep the -1 set above.
            if (Is(name, u"type") && value.GetLength() == 1 && value.GetAt(0) >= u'a' &&
                value.GetAt(0) <= u'j')
                n->m_nNumberingStyle = value.GetAt(0) - u'a';
#else
            // Here just the first character counts, from "a" as 0 to "z" as 25, with -1 for
            // others. Attributes other than "type" leave the style alone, unlike in the figure
            // build.
            if (Is(name, u"type")) {
                WCHAR c = value.GetAt(0);
                n->m_nNumberingStyle = c >= u'a' && c <= u'z' ? c - u'a' : -1;
            }
#endif
        }
        break;
    case ELEM_HAI:
        if (auto* n = dynamic_cast<CHaiNode*>(node)) {
            CHaitenAttr& h = n->m_haiten;
            if (Is(name, u"type")) {
                // Whole values "1" to "4" only; another value keeps the type already set.
                if (value == u"1") h.m_type = 1;
                if (value == u"2") h.m_type = 2;
                if (value == u"3") h.m_type = 3;
                if (value == u"4") h.m_type = 4;
            } else if (Is(name, u"p1")) {
                h.m_p1 = Integer(value);
            } else if (Is(name, u"p2")) {
                h.m_p2 = Integer(value);
            } else if (Is(name, u"p3")) {
                h.m_p3 = Integer(value);
            } else if (Is(name, u"fence")) {
                h.m_fence = value;
            } else if (Is(name, u"visibility")) {
                // Two words are known; others leave the visibility unchanged.
                if (value == u"visible") h.m_visibility = 1;
                if (value == u"collapse") h.m_visibility = 0;
            }
        }
        break;
    default:
        break;
    }
}

// Font names are tried first and end the call when one matches, so the chain below sees only the
// names Font does not know.
void ReadBlock(CFoBlockNode* n, const CStringW& name, const CStringW& value) {
    if (Font(name, value, n->m_font)) return;
    if (Is(name, u"text-decoration")) {
        // Two separate tests, so one value can switch on both lines. Only the kinds are set here;
        // the widths stay as they are.
        if (Has(value, u"underline")) n->m_decoration.m_underlineKind = ATTR_LINE_SOLID;
        if (Has(value, u"line-through")) n->m_decoration.m_lineThroughKind = ATTR_LINE_SOLID;
    } else if (Is(name, u"color")) {
        n->m_color.m_color = ParseColor(value);
    } else if (Is(name, u"background-color")) {
        n->m_shadingBorder.m_shadingColor = ParseColor(value);
    } else if (Is(name, u"border-style")) {
        // A block takes no line kind other than solid; other style names leave the border kind
        // unchanged.
        if (value == u"solid") n->m_shadingBorder.m_borderKind = ATTR_LINE_SOLID;
    } else if (Is(name, u"border-width")) {
        n->m_shadingBorder.m_borderWidth = BorderWidth(value);
    } else if (Is(name, u"text-align")) {
        if (value == u"left") n->m_lineSpacing.m_align = ATTR_ALIGN_LEFT;
        if (value == u"center") n->m_lineSpacing.m_align = ATTR_ALIGN_CENTER;
        if (value == u"right") n->m_lineSpacing.m_align = ATTR_ALIGN_RIGHT;
        if (value == u"justify") n->m_lineSpacing.m_align = ATTR_ALIGN_JUSTIFY;
    } else if (Is(name, u"text-justify")) {
        // Writes the same member as text-align, so the later call wins: distribute holds only if
        // text-justify is set after text-align.
        if (value == u"distribute") n->m_lineSpacing.m_align = ATTR_ALIGN_DISTRIBUTE;
    }
}

// The shared font and bango names are tried first, each ending the call on a match; the names
// below belong to the inline alone.
void ReadInline(CFoInlineNode* n, const CStringW& name, const CStringW& value) {
    if (Font(name, value, n->m_font)) return;
    if (Bango(name, value, n->m_bango)) return;
    CDecorationAttr& d = n->m_decoration;
    CShadingBorderAttr& sb = n->m_shadingBorder;
    if (Is(name, u"text-decoration")) {
        if (Has(value, u"underline")) {
            // Gives the line a solid, thin default that text-underline-style and
            // text-underline-width can refine. Those must be set afterwards: a text-decoration
            // arriving later turns a thick wave back into a thin solid line. Line-through below
            // works the same way.
            d.m_underlineKind = ATTR_LINE_SOLID;
            d.m_underlineWidth = ATTR_WIDTH_THIN;
        }
        if (Has(value, u"line-through")) {
            d.m_lineThroughKind = ATTR_LINE_SOLID;
            d.m_lineThroughWidth = ATTR_WIDTH_THIN;
        }
    } else if (Is(name, u"color")) {
        n->m_color.m_color = ParseColor(value);
    } else if (Is(name, u"background-color")) {
        sb.m_shadingColor = ParseColor(value);
    } else if (Is(name, u"background-image")) {
        // The position plus one is stored, so the order matters: "horizontal" gives 1 and "cross"
        // 5. An unknown name leaves the pattern alone.
        static const WCHAR* const kPatterns[] = {u"horizontal", u"vertical", u"fdiagonal",
                                                 u"bdiagonal",  u"cross",    u"diagcross"};
        for (int i = 0; i < 6; ++i)
            if (value == kPatterns[i]) sb.m_shadingPattern = i + 1;
    } else if (Is(name, u"border-style")) {
        // Goes through LineKind, so an inline border can take all seven kinds.
        LineKind(value, sb.m_borderKind);
    } else if (Is(name, u"border-width")) {
        sb.m_borderWidth = BorderWidth(value);
    } else if (Is(name, u"baseline-shift")) {
        // Just the two keywords are read; a numeric shift or "baseline" leaves the position as it
        // was.
        if (value == u"sub") n->m_script.m_position = ATTR_SCRIPT_SUB;
        if (value == u"super") n->m_script.m_position = ATTR_SCRIPT_SUPER;
    } else if (Is(name, u"text-underline-style")) {
        LineKind(value, d.m_underlineKind);
    } else if (Is(name, u"text-underline-width")) {
        d.m_underlineWidth = ThickOrThin(value);
    } else if (Is(name, u"text-line-through-style")) {
        LineKind(value, d.m_lineThroughKind);
    } else if (Is(name, u"text-line-through-width")) {
        d.m_lineThroughWidth = ThickOrThin(value);
    }
}

// Same scheme as ReadPrint: type code first, then a checked cast, with unknown names dropped.
void ReadFo(CQMXMLNode* node, const CStringW& name, const CStringW& value) {
    switch (node->m_nType) {
    case ELEM_XSL_APPLY_TEMPLATES:
        if (auto* n = dynamic_cast<CXslApplyTemplatesNode*>(node))
            if (Is(name, u"select")) n->m_strSelect = value;
        break;
    case ELEM_FO_SIMPLE_PAGE_MASTER:
        if (auto* n = dynamic_cast<CFoSimplePageMasterNode*>(node)) {
            // Page size names are tested first and the rest goes to Margins. Its result is not
            // needed, since no further names follow.
            if (Is(name, u"page-height"))
                n->m_pageSize.m_height = ParseLength(value);
            else if (Is(name, u"page-width"))
                n->m_pageSize.m_width = ParseLength(value);
            else
                Margins(name, value, n->m_margin);
        }
        break;
    case ELEM_FO_REGION_BODY:
        if (auto* n = dynamic_cast<CFoRegionBodyNode*>(node)) {
            if (Is(name, u"column-count"))
                n->m_pageSize.m_columns = Integer(value);
            else
                Margins(name, value, n->m_margin);
        }
        break;
    case ELEM_FO_SINGLE_PAGE_MASTER_REFERENCE:
    case ELEM_FO_PAGE_SEQUENCE:
        // Both elements are handled through one shared class, so a single cast covers the two
        // cases.
        if (auto* n = dynamic_cast<CFoMasterReferenceElemNode*>(node))
            if (Is(name, u"master-reference")) n->m_strMasterReference = value;
        break;
    case ELEM_FO_STATIC_CONTENT:
        if (auto* n = dynamic_cast<CFoStaticContentNode*>(node))
            if (Is(name, u"flow-name")) n->m_strFlowName = value;
        break;
    case ELEM_FO_FLOW:
        if (auto* n = dynamic_cast<CFoFlowNode*>(node))
            if (Is(name, u"flow-name")) n->m_strFlowName = value;
        break;
    case ELEM_FO_BLOCK_CONTAINER:
        if (auto* n = dynamic_cast<CFoBlockContainerNode*>(node)) {
            if (Is(name, u"visibility")) {
                // Collapse is stored as 2; other values leave the visibility unchanged.
                if (value == u"collapse") n->m_nVisibility = 2;
            } else if (Is(name, u"width")) {
                n->m_nWidth = ParseLength(value);
            } else if (Is(name, u"height")) {
                n->m_nHeight = ParseLength(value);
            } else if (Is(name, u"id")) {
                // The id is turned into a template kind; the text itself is not kept here.
                n->m_nTemplateKind = TemplateKindFromName(value);
            } else if (Is(name, u"break-after")) {
                // Only a page break is read, as 2 in the first half of the pair.
                if (value == u"page") n->m_breakAfter.m_first = 2;
            }
        }
        break;
    case ELEM_FO_BLOCK:
        if (auto* n = dynamic_cast<CFoBlockNode*>(node)) ReadBlock(n, name, value);
        break;
    case ELEM_FO_FLOAT:
        if (auto* n = dynamic_cast<CFoFloatNode*>(node))
            if (Is(name, u"float")) {
                // Stored in the second half of the pair, left as 1 and right as 2; other values
                // change nothing.
                if (value == u"left") n->m_float.m_second = 1;
                if (value == u"right") n->m_float.m_second = 2;
            }
        break;
    case ELEM_FO_INLINE_CONTAINER:
        if (auto* n = dynamic_cast<CFoInlineContainerNode*>(node)) {
            // The lines before and after have kinds and widths of their own, apart from the
            // frame's. Their widths know only thick and thin, so a length such as "3pt" becomes
            // thin. Names not listed here are offered to Bango.
            CShadingBorderAttr& sb = n->m_shadingBorder;
            if (Is(name, u"id"))
                n->m_nTemplateKind = TemplateKindFromName(value);
            else if (Is(name, u"border-before-style"))
                LineKind(value, sb.m_beforeKind);
            else if (Is(name, u"border-after-style"))
                LineKind(value, sb.m_afterKind);
            else if (Is(name, u"border-before-width"))
                sb.m_beforeWidth = ThickOrThin(value);
            else if (Is(name, u"border-after-width"))
                sb.m_afterWidth = ThickOrThin(value);
            else
                Bango(name, value, n->m_bango);
        }
        break;
    case ELEM_FO_INLINE:
        if (auto* n = dynamic_cast<CFoInlineNode*>(node)) ReadInline(n, name, value);
        break;
    case ELEM_FO_EXTERNAL_GRAPHIC:
        if (auto* n = dynamic_cast<CFoExternalGraphicNode*>(node)) {
            if (Is(name, u"src"))
                Ansi(value, n->m_strSrc);
            else if (Is(name, u"width"))
                n->m_size.m_first = ParseLength(value);
            else if (Is(name, u"height"))
                n->m_size.m_second = ParseLength(value);
        }
        break;
    case ELEM_FO_INITIAL_PROPERTY_SET:
        if (auto* n = dynamic_cast<CFoInitialPropertySetNode*>(node)) {
            if (Is(name, u"line-height.optimum"))
                n->m_lineSpacing.m_spacing = ParseLength(value);
            else if (Is(name, u"letter-spacing.optimum"))
                n->m_decoration.m_letterSpacing = ParseLength(value);
        }
        break;
    case ELEM_FO_TABLE_CELL:
        if (auto* n = dynamic_cast<CFoTableCellNode*>(node)) {
            if (Is(name, u"border-style")) {
                // A cell knows three line kinds; another style name keeps the kind it had.
                if (value == u"solid") n->m_shadingBorder.m_borderKind = ATTR_LINE_SOLID;
                if (value == u"dotted") n->m_shadingBorder.m_borderKind = ATTR_LINE_DOTTED;
                if (value == u"dashed") n->m_shadingBorder.m_borderKind = ATTR_LINE_DASHED;
            } else if (Is(name, u"border-width")) {
                n->m_shadingBorder.m_borderWidth = ParseLength(value);
            }
        }
        break;
    default:
        break;
    }
}

// Works in three stages: names special to the element, then font, colour and table names for
// elements outside the "own" group, then the names shared by all. A return marks a name as used
// up, even when its value was not understood; names without a match fall through to the last
// stage.
void ReadMath(CMathElemNode* n, const CStringW& name, const CStringW& value) {
    const int code = n->m_nType;
    // These four take no font, colour or underline attributes: for them such names skip the middle
    // stage and find no match in the last.
    bool own = code == ELEM_MATH || code == ELEM_MROW || code == ELEM_MFRAC || code == ELEM_MFENCED;
    // Only the sheet editor's parser reads an in-text answer mark on "math".
    if ((code == ELEM_MATH && !QM_MODEL_FIGURE) || code == ELEM_MROW) {
        if (Is(name, u"qmtype")) {
            // Only "cyukai" sets the mode, but qmtype ends here with other values too. In the
            // figure build "math" does not enter this branch.
            if (value == u"cyukai") n->m_nMode = 2;
            return;
        }
    } else if (code == ELEM_MFRAC) {
        if (Is(name, u"bevelled")) {
            // Only "true" sets the flag; "false" does not clear one set earlier.
            if (auto* f = dynamic_cast<CMfracNode*>(n))
                if (value == u"true") f->m_bBevelled = 1;
            return;
        }
    } else if (code == ELEM_MFENCED) {
        // Names other than open and close go on to the shared stage, so a fence can still carry a
        // line after it.
        if (auto* f = dynamic_cast<CMfencedNode*>(n)) {
            if (Is(name, u"open")) {
                f->m_strOpen = value;
                return;
            }
            if (Is(name, u"close")) {
                f->m_strClose = value;
                return;
            }
        }
    }
    if (!own) {
        if (Is(name, u"mathfamily")) {
            Ansi(value, n->m_font.m_face);
            // Records that a face was given on the element itself, as m_bSized does for the size.
            n->m_bFaced = true;
            return;
        }
        if (Is(name, u"mathvariant")) {
            // Marks that a variant was named, even one not known below. The values only switch
            // weight and italics on, so "italic" does not take away an earlier 700.
            n->m_bVariant = true;
            if (value == u"bold") n->m_font.m_weight = 700;
            if (value == u"italic") n->m_font.m_italic = 1;
            if (value == u"bold-italic") {
                n->m_font.m_weight = 700;
                n->m_font.m_italic = 1;
            }
            return;
        }
        if (Is(name, u"mathsize")) {
            n->m_font.m_size = ParseLength(value);
            n->m_bSized = true;
            return;
        }
        if (Is(name, u"mathcolor")) {
            n->m_color.m_color = ParseColor(value);
            return;
        }
        if (Is(name, u"mathbackground")) {
            n->m_shadingBorder.m_shadingColor = ParseColor(value);
            return;
        }
        if (Is(name, u"mathunderlinestyle")) {
            LineKind(value, n->m_decoration.m_underlineKind);
            // Naming a style also resets the width to thin, even if the style is unknown. A thick
            // underline therefore needs mathunderlinewidth to be set after mathunderlinestyle.
            n->m_decoration.m_underlineWidth = ATTR_WIDTH_THIN;
            return;
        }
        if (Is(name, u"mathunderlinewidth")) {
            n->m_decoration.m_underlineWidth = ThickOrThin(value);
            return;
        }
        if (code == ELEM_MO && Is(name, u"stretchy")) {
            if (auto* mo = dynamic_cast<CMoNode*>(n)) mo->m_bStretchy = 1;
            return;
        }
        if (code == ELEM_MTABLE && Is(name, u"frame")) {
            // Just the solid frame is read, and it brings its width of 1 along; other values leave
            // both members untouched.
            if (value == u"solid") {
                n->m_shadingBorder.m_borderKind = ATTR_LINE_SOLID;
                n->m_shadingBorder.m_borderWidth = 1;
            }
            return;
        }
#if !QM_MODEL_FIGURE
        if (code == ELEM_MTABLE && Is(name, u"qmtype")) {
            // Overwritten on every qmtype: "lines" switches the flag on and another value switches
            // it off.
            if (auto* t = dynamic_cast<CMtableNode*>(n)) t->m_bLines = value == u"lines" ? 1 : 0;
            return;
        }
#endif
        if (code == ELEM_MTABLE && Is(name, u"columnalign")) {
            // Compares the whole value, so a list of alignments, such as "left right", matches
            // none and leaves the alignment unchanged.
            if (value == u"left") n->m_lineSpacing.m_align = ATTR_ALIGN_LEFT;
            if (value == u"center") n->m_lineSpacing.m_align = ATTR_ALIGN_CENTER;
            if (value == u"right") n->m_lineSpacing.m_align = ATTR_ALIGN_RIGHT;
            return;
        }
    }
    // Every MathML element.
    if (Is(name, u"border-after-style"))
        LineKind(value, n->m_shadingBorder.m_afterKind);
    else if (Is(name, u"border-after-width"))
        n->m_shadingBorder.m_afterWidth = ThickOrThin(value);
#if !QM_MODEL_FIGURE
    else
        Bango(name, value, n->m_bango);
#endif
}

} // namespace

// Takes one attribute per call and stores it at once, so where two attributes write the same
// member the order of calls decides. Null nodes are ignored.
void CQMXMLNode::SetAttribute(CQMXMLNode* pNode, const CStringW& name, const CStringW& value) {
    if (QMIsNullNode(pNode)) return;
    try {
        const int code = pNode->m_nType;
        // The type code carries class bits, which pick the reader; the first class that matches
        // wins. A code with none of the three bits leaves the node unchanged.
        if (code & ELEM_CLASS_MATH) {
            if (auto* n = dynamic_cast<CMathElemNode*>(pNode)) ReadMath(n, name, value);
        } else if (code & ELEM_CLASS_XSL) {
            ReadFo(pNode, name, value);
        } else if (code & ELEM_CLASS_PRINT) {
            ReadPrint(pNode, name, value);
        }
    } catch (...) {
        // Ends this one attribute; what was set before stays.
    }
}
