/*
 * Translates between XML element names, integer element codes and node objects, driven by one
 * static table. Reading goes from a name through a hash index to a code and from the code through
 * a switch to a newly allocated node; writing goes back from the code to the name by scanning the
 * table. An unknown name becomes code 0, which the switch does not know, so CreateXMLNode then
 * returns null. A second, smaller table sorts stylesheet template names into families by
 * substring. Constructors that preset fonts and alignment close the code.
 */
#include "model/xml/ElementNames.h"
#include "model/xml/ElementNodes.h"
#include "model/core/Units.h"

#include <new>
#include <string>
#include <unordered_map>

namespace {

// One row of the element table. Several rows may share a code or a name, so the order of the rows
// decides which one a lookup returns.
struct CElementSlot {
    int code;
    // The loops test this for null before using it, because building a std::u16string from a null
    // pointer is undefined.
    const WCHAR* name; // null for an empty slot
};

// Slot 0 holds the empty name so that it is found first; the slots after the -1 entry are
// empty and never match.
const CElementSlot kElements[256] = {
    {0, u""},
    {ELEM_PRINT, u"print"},
    {ELEM_DMON, u"dmon"},
    {ELEM_MON, u"mon"},
    {ELEM_SMON, u"smon"},
    {ELEM_DAI, u"dai"},
    {ELEM_KAI, u"kai"},
    {ELEM_RAN, u"ran"},
    {ELEM_SETSU, u"setsu"},
    {ELEM_CYUKAI, u"cyukai"},
    {ELEM_SP, u"sp"},
    {ELEM_IMG, u"img"},
    {ELEM_OBJECT, u"object"},
    {ELEM_DNO, u"dno"},
    {ELEM_NO, u"no"},
    {ELEM_GAI, u"gai"},
    {ELEM_KIM, u"kim"},
    {ELEM_HAI, u"hai"},
    {ELEM_SEARCH_PROG_ID, u"SearchProgID"},
    {ELEM_SEARCH_INFO, u"SearchInfo"},
    {ELEM_MONDAI_ID, u"MondaiID"},
    {ELEM_XSL_STYLESHEET, u"xsl:stylesheet"},
    {ELEM_XSL_TEMPLATE, u"xsl:template"},
    {ELEM_XSL_APPLY_TEMPLATES, u"xsl:apply-templates"},
    {ELEM_XSL_VALUE_OF, u"xsl:value-of"},
    {ELEM_XSL_COPY_OF, u"xsl:copy-of"},
    {ELEM_FO_ROOT, u"fo:root"},
    {ELEM_FO_LAYOUT_MASTER_SET, u"fo:layout-master-set"},
    {ELEM_FO_SIMPLE_PAGE_MASTER, u"fo:simple-page-master"},
    {ELEM_FO_REGION_BEFORE, u"fo:region-before"},
    {ELEM_FO_REGION_BODY, u"fo:region-body"},
    {ELEM_FO_REGION_AFTER, u"fo:region-after"},
    {ELEM_FO_REGION_START, u"fo:region-start"},
    {ELEM_FO_REGION_END, u"fo:region-end"},
    {ELEM_FO_PAGE_SEQUENCE_MASTER, u"fo:page-sequence-master"},
    {ELEM_FO_SINGLE_PAGE_MASTER_REFERENCE, u"fo:single-page-master-reference"},
    {ELEM_FO_REPEATABLE_PAGE_MASTER_REFERENCE, u"fo:repeatable-page-master-reference"},
    {ELEM_FO_REPEATABLE_PAGE_MASTER_ALTERNATIVES, u"fo:repeatable-page-master-alternatives"},
    {ELEM_FO_DECLARATIONS, u"fo:declarations"},
    {ELEM_FO_PAGE_SEQUENCE, u"fo:page-sequence"},
    {ELEM_FO_TITLE, u"fo:title"},
    {ELEM_FO_STATIC_CONTENT, u"fo:static-content"},
    {ELEM_FO_FLOW, u"fo:flow"},
    {ELEM_FO_BLOCK_CONTAINER, u"fo:block-container"},
    {ELEM_FO_BLOCK, u"fo:block"},
    {ELEM_FO_FLOAT, u"fo:float"},
    {ELEM_FO_INLINE_CONTAINER, u"fo:inline-container"},
    {ELEM_FO_INLINE, u"fo:inline"},
    {ELEM_FO_CHARACTER, u"fo:character"},
    {ELEM_FO_INITIAL_PROPERTY_SET, u"fo:initial-property-set"},
    {ELEM_FO_INSTREAM_FOREIGN_OBJECT, u"fo:instream-foreign-object"},
    {ELEM_FO_EXTERNAL_GRAPHIC, u"fo:external-graphic"},
    {ELEM_FO_TABLE_AND_CAPTION, u"fo:table-and-caption"},
    {ELEM_FO_TABLE, u"fo:table"},
    {ELEM_FO_TABLE_CAPTION, u"fo:table-caption"},
    {ELEM_FO_TABLE_HEADER, u"fo:table-header"},
    {ELEM_FO_TABLE_FOOTER, u"fo:table-footer"},
    {ELEM_FO_TABLE_BODY, u"fo:table-body"},
    {ELEM_FO_TABLE_ROW, u"fo:table-row"},
    {ELEM_FO_TABLE_CELL, u"fo:table-cell"},
    {ELEM_FO_LIST_BLOCK, u"fo:list-block"},
    {ELEM_FO_LIST_ITEM, u"fo:list-item"},
    {ELEM_FO_LIST_ITEM_LABEL, u"fo:list-item-label"},
    {ELEM_FO_LIST_ITEM_BODY, u"fo:list-item-body"},
    {ELEM_MATH, u"math"},
    {ELEM_MI, u"mi"},
    {ELEM_MN, u"mn"},
    {ELEM_MO, u"mo"},
    {ELEM_MS, u"ms"},
    {ELEM_MTEXT, u"mtext"},
    {ELEM_MSPACE, u"mspace"},
    {ELEM_MGRYPH, u"mgryph"},
    {ELEM_MROW, u"mrow"},
    {ELEM_MFRAC, u"mfrac"},
    {ELEM_MSQRT, u"msqrt"},
    {ELEM_MROOT, u"mroot"},
    {ELEM_MSTYLE, u"mstyle"},
    {ELEM_MERROR, u"merror"},
    {ELEM_MPADDED, u"mpadded"},
    {ELEM_MPHANTOM, u"mphantom"},
    {ELEM_MFENCED, u"mfenced"},
    {ELEM_MENCLOSE, u"menclose"},
    {ELEM_MSUB, u"msub"},
    {ELEM_MSUP, u"msup"},
    {ELEM_MSUBSUP, u"msubsup"},
    {ELEM_MUNDER, u"munder"},
    {ELEM_MOVER, u"mover"},
    {ELEM_MUNDEROVER, u"munderover"},
    {ELEM_MMULTISCRIPTS, u"mmultiscripts"},
    {ELEM_MPRESCRIPTS, u"mprescripts"},
    {ELEM_NONE, u"none"},
    {ELEM_MTABLE, u"mtable"},
    {ELEM_MTR, u"mtr"},
    {ELEM_MTD, u"mtd"},
    {ELEM_MLABELEDTR, u"mlabeledtr"},
    {-1, u""},
};

// One template family: the text to look for and the kind reported when it is found.
struct CTemplateSlot {
    int kind;
    const WCHAR* name;
};

// The order is the order of the search, not of the position in the text: "cyukaipage" contains
// both "cyukai" and "kaipage" and yields TEMPLATE_CYUKAI. The entry with the empty name ends the
// search, so a new family has to stand before it.
const CTemplateSlot kTemplates[256] = {
    {TEMPLATE_RUBY, u"ruby"}, {TEMPLATE_CYUKAI, u"cyukai"},   {TEMPLATE_GAI, u"gai"},
    {TEMPLATE_KIM, u"kim"},   {TEMPLATE_KAN_A, u"kanA"},      {TEMPLATE_KAN_B, u"kanB"},
    {TEMPLATE_KUN, u"kun"},   {TEMPLATE_KAIPAGE, u"kaipage"}, {TEMPLATE_KASEN, u"kasen"},
    {TEMPLATE_NONE, u""},
};

// The name-to-code index over the table: the first slot of each name wins.
const std::unordered_map<std::u16string, int>& CodeIndex() {
    // Built on the first call and kept until the program ends. Initialization of a local static is
    // thread-safe, and if it throws, the next call tries again.
    static const std::unordered_map<std::u16string, int> index = [] {
        std::unordered_map<std::u16string, int> m;
        // emplace leaves an existing key alone. The empty name is therefore stored with code 0
        // from slot 0, and the later -1 entry with the same name changes nothing.
        for (const CElementSlot& s : kElements)
            if (s.name) m.emplace(s.name, s.code);
        return m;
    }();
    return index;
}

} // namespace

// Zero is the answer for null, empty and unknown names alike, so a caller cannot tell them apart.
// For example "mfrac" gives 530, while "MFRAC" gives 0.
int ElementCodeFromName(const WCHAR* name) {
    if (!name || !*name) return 0;
    const auto& index = CodeIndex();
    // The pointer is converted to a temporary std::u16string for the lookup, so this step can
    // allocate memory and throw.
    auto it = index.find(name);
    return it == index.end() ? 0 : it->second;
}

int ElementCodeFromName(const CStringW& name) {
    return ElementCodeFromName(name.GetString());
}

// Scans the table in order instead of using the index, which only maps names to codes. Code 530
// gives "mfrac". A name is also found for elements that CreateXMLNode has no class for, such as
// ELEM_MSPACE.
CStringW ElementNameFromCode(int code) {
    // The null test matters for code 0: the unused slots at the end are zero-filled and carry that
    // code as well.
    for (const CElementSlot& s : kElements)
        if (s.name && s.code == code) return CStringW(s.name);
    return CStringW();
}

// The family name may stand anywhere in the text, so the digits after it do not matter: "ruby0011"
// gives 1 and "kasen0012" gives 9. Case counts: "kanA01" gives TEMPLATE_KAN_A, but "kana01" gives
// TEMPLATE_NONE.
int TemplateKindFromName(const WCHAR* text) {
    if (!text || !*text) return TEMPLATE_NONE;
    std::u16string t = text;
    for (const CTemplateSlot& s : kTemplates) {
        // Must come before the find: a null name cannot be searched for, and an empty one would be
        // found in every text.
        if (!s.name || !*s.name) break;
        if (t.find(s.name) != std::u16string::npos) return s.kind;
    }
    return TEMPLATE_NONE;
}

int TemplateKindFromName(const CStringW& text) {
    return TemplateKindFromName(text.GetString());
}

namespace {

// Maps a code to its concrete class. Where a class serves several elements, the code is passed to
// the constructor so that the node keeps its exact type; the other classes supply their own code.
// A new element needs a case here besides its table row, or its name is recognized but no node is
// made.
CQMXMLNode* NewElementNode(int code) {
    switch (code) {
    case ELEM_PRINT:
        return new CPrintNode;
    case ELEM_DMON:
        return new CDmonNode;
    case ELEM_MON:
        return new CMonNode;
    case ELEM_SMON:
        return new CSmonNode;
    case ELEM_DAI:
        return new CDaiNode;
    case ELEM_KAI:
        return new CKaiNode;
    case ELEM_RAN:
        return new CRanNode;
    case ELEM_SETSU:
        return new CSetsuNode;
    case ELEM_CYUKAI:
        return new CCyukaiNode;
    case ELEM_SP:
        return new CSpNode;
    case ELEM_IMG:
        return new CImgNode;
    case ELEM_OBJECT:
        return new CObjectNode;
    case ELEM_DNO:
        return new CDnoNode;
    case ELEM_NO:
        return new CNoNode;
    case ELEM_GAI:
        return new CGaiNode;
    case ELEM_KIM:
        return new CKimNode;
    case ELEM_HAI:
        return new CHaiNode;

    case ELEM_MATH:
        return new CMathNode;
    case ELEM_MI:
    case ELEM_MN:
    case ELEM_MTEXT:
        // The code is the only thing that separates these three elements afterwards. mo and ms
        // have classes derived from this one.
        return new CMTokenNode(code);
    case ELEM_MO:
        return new CMoNode;
    case ELEM_MS:
        return new CMsNode;
    case ELEM_MROW:
        return new CMrowNode(code);
    case ELEM_MFRAC:
        return new CMfracNode;
    case ELEM_MSQRT:
    case ELEM_MROOT:
        return new CMsqrtNode(code);
    case ELEM_MSTYLE:
        // mstyle adds nothing to the MathML base class, so that class is created directly.
        return new CMathElemNode(code);
    case ELEM_MFENCED:
        return new CMfencedNode;
    case ELEM_MENCLOSE:
        return new CMencloseNode;
    case ELEM_MSUB:
    case ELEM_MSUP:
    case ELEM_MSUBSUP:
        return new CMsubsupNode(code);
    case ELEM_MUNDER:
    case ELEM_MOVER:
    case ELEM_MUNDEROVER:
        return new CMunderoverNode(code);
    case ELEM_MMULTISCRIPTS:
        return new CMmultiscriptsNode;
    case ELEM_MPRESCRIPTS:
        return new CMprescriptsNode;
    case ELEM_NONE:
        return new CMnoneNode;
    case ELEM_MTABLE:
        return new CMtableNode;
    case ELEM_MTR:
        return new CMtrNode;
    case ELEM_MTD:
        return new CMtdNode;

    case ELEM_XSL_STYLESHEET:
        return new CXslStylesheetNode;
    case ELEM_XSL_TEMPLATE:
        return new CXslTemplateNode;
    case ELEM_XSL_APPLY_TEMPLATES:
        return new CXslApplyTemplatesNode;
    case ELEM_XSL_VALUE_OF:
        return new CXslValueOfNode;
    case ELEM_XSL_COPY_OF:
        return new CXslCopyOfNode;

    case ELEM_FO_ROOT:
        return new CFoRootNode;
    case ELEM_FO_LAYOUT_MASTER_SET:
        return new CFoLayoutMasterSetNode;
    case ELEM_FO_SIMPLE_PAGE_MASTER:
        return new CFoSimplePageMasterNode;
    case ELEM_FO_REGION_BODY:
        return new CFoRegionBodyNode;
    case ELEM_FO_REGION_BEFORE:
        return new CFoRegionBeforeNode;
    case ELEM_FO_REGION_AFTER:
        return new CFoRegionAfterNode;
    case ELEM_FO_PAGE_SEQUENCE_MASTER:
        return new CFoPageSequenceMasterNode;
    case ELEM_FO_SINGLE_PAGE_MASTER_REFERENCE:
        return new CFoSinglePageMasterReferenceNode;
    case ELEM_FO_PAGE_SEQUENCE:
        return new CFoPageSequenceNode;
    case ELEM_FO_STATIC_CONTENT:
        return new CFoStaticContentNode;
    case ELEM_FO_FLOW:
        return new CFoFlowNode;
    case ELEM_FO_BLOCK_CONTAINER:
        return new CFoBlockContainerNode;
    case ELEM_FO_BLOCK:
        return new CFoBlockNode;
    case ELEM_FO_FLOAT:
        return new CFoFloatNode;
    case ELEM_FO_INLINE_CONTAINER:
        return new CFoInlineContainerNode;
    case ELEM_FO_INLINE:
        return new CFoInlineNode;
    case ELEM_FO_INSTREAM_FOREIGN_OBJECT:
        return new CFoInstreamForeignObjectNode;
    case ELEM_FO_EXTERNAL_GRAPHIC:
        return new CFoExternalGraphicNode;
    case ELEM_FO_INITIAL_PROPERTY_SET:
        return new CFoInitialPropertySetNode;
    case ELEM_FO_TABLE_AND_CAPTION:
        return new CFoTableAndCaptionNode;
    case ELEM_FO_TABLE_CAPTION:
        return new CFoTableCaptionNode;
    case ELEM_FO_TABLE:
        return new CFoTableNode;
    case ELEM_FO_TABLE_HEADER:
        return new CFoTableHeaderNode;
    case ELEM_FO_TABLE_FOOTER:
        return new CFoTableFooterNode;
    case ELEM_FO_TABLE_BODY:
        return new CFoTableBodyNode;
    case ELEM_FO_TABLE_ROW:
        return new CFoTableRowNode;
    case ELEM_FO_TABLE_CELL:
        return new CFoTableCellNode;
    // Reached by 0 and -1, and also by named codes without a class, such as ELEM_SEARCH_INFO,
    // ELEM_MPADDED, ELEM_FO_REGION_START and ELEM_FO_LIST_BLOCK.
    default:
        return nullptr;
    }
}

} // namespace

// Turns an exception from the allocation or from a node's constructor into null; the new
// expression has already released the memory by then. Callers must test the result, and null alone
// does not tell a code without a class from a failure.
CQMXMLNode* CreateXMLNode(int code) {
    try {
        return NewElementNode(code);
    } catch (...) {
        return nullptr;
    }
}

// ---- constructors with initial values ----

CMathNode::CMathNode() : CMathElemNode(ELEM_MATH) {
    m_font.SetFace("Times New Roman");
    m_font.m_size = PointsToUnits(10, 5);
}

// Runs for mo and ms too, through their base class. The preset does not touch m_bFaced or
// m_bSized, so those flags still say that the file named neither face nor size.
CMTokenNode::CMTokenNode(int code) : CMathElemNode(code) {
    m_font.SetFace("Times New Roman");
    m_font.m_size = PointsToUnits(10, 5);
}

CMtableNode::CMtableNode() : CMathElemNode(ELEM_MTABLE) {
    // Only tables start centred; it is an initial value that later code can overwrite.
    m_lineSpacing.m_align = ATTR_ALIGN_CENTER;
}
