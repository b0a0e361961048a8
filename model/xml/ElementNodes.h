// Element nodes: tree nodes whose type code is an element code, holding the attribute values
// the model takes from XML in typed members. The added members are plain data: they are not
// archived (an element node stores only its tree-node part) and the classes report the tree
// node's run-time class.
#pragma once
#include "model/core/FormatAttr.h"
#include "model/core/QMXMLNode.h"
#include "model/xml/ElementNames.h"
#include "platform/afx/String.h"

#include <vector>

// Scratch records the element classes carry for their builders; all zero.
struct CRunRecord {
    // The initializer is needed: nodes are made with new and have their own constructors, so
    // without it the array would hold indeterminate values.
    int m_values[8] = {};
};
// A run record extended by four values, twelve integers in total. CFoBlockNode keeps a list of
// these.
struct CBlockRunRecord {
    CRunRecord m_run;
    int m_values[4] = {};
};
// A run record extended by five values, thirteen integers in total. It is used both singly and in
// CInlineRunList.
struct CInlineRunRecord {
    CRunRecord m_run;
    int m_values[5] = {};
};
// Starts at -1 in both halves, unlike the run records, so zero stays distinguishable from the
// initial state.
struct CIntPairAttr {
    int m_first = -1;
    int m_second = -1;
};
// Wraps the vector in a CObject. The list starts empty and is separate from the single m_inlineRun
// that its owners hold beside it.
class CInlineRunList : public CObject {
public:
    std::vector<CInlineRunRecord> m_runs;
};

// ---- print-file elements ----

class CPrintElemNode : public CQMXMLNode {
public:
    // The code becomes the node's type code. As the run-time class does not tell elements apart,
    // check that code before casting a node pointer to one of these classes.
    explicit CPrintElemNode(int code) : CQMXMLNode(code) {}
};

// Defines a class that differs from its base only in the code its constructor passes on. The
// expansion already ends in a semicolon, so the uses below carry none.
#define QM_PRINT_ELEMENT(Class, code)                                                                        \
    class Class : public CPrintElemNode {                                                                    \
    public:                                                                                                  \
        Class() : CPrintElemNode(code) {}                                                                    \
    };
// Only elements without values of their own are listed; those with added members, such as hai and
// img, are written out below.
QM_PRINT_ELEMENT(CPrintNode, ELEM_PRINT)
QM_PRINT_ELEMENT(CDmonNode, ELEM_DMON)
QM_PRINT_ELEMENT(CMonNode, ELEM_MON)
QM_PRINT_ELEMENT(CSmonNode, ELEM_SMON)
QM_PRINT_ELEMENT(CDaiNode, ELEM_DAI)
QM_PRINT_ELEMENT(CKaiNode, ELEM_KAI)
QM_PRINT_ELEMENT(CRanNode, ELEM_RAN)
QM_PRINT_ELEMENT(CSetsuNode, ELEM_SETSU)
QM_PRINT_ELEMENT(CCyukaiNode, ELEM_CYUKAI)
QM_PRINT_ELEMENT(CSpNode, ELEM_SP)
QM_PRINT_ELEMENT(CGaiNode, ELEM_GAI)
QM_PRINT_ELEMENT(CKimNode, ELEM_KIM)
#undef QM_PRINT_ELEMENT

// Big- and small-question numbers.
class CNumberElemNode : public CPrintElemNode {
public:
    explicit CNumberElemNode(int code) : CPrintElemNode(code) {}
    // Remains -1 until a style is assigned, so 0 can be a style of its own.
    int m_nNumberingStyle = -1;
};
class CDnoNode : public CNumberElemNode {
public:
    CDnoNode() : CNumberElemNode(ELEM_DNO) {}
};
class CNoNode : public CNumberElemNode {
public:
    CNoNode() : CNumberElemNode(ELEM_NO) {}
};

class CHaiNode : public CPrintElemNode {
public:
    CHaiNode() : CPrintElemNode(ELEM_HAI) {}
    // The only value hai adds; its initial state comes from CHaitenAttr.
    CHaitenAttr m_haiten;
};

class CImgNode : public CPrintElemNode {
public:
    CImgNode() : CPrintElemNode(ELEM_IMG) {}
    CString m_strSrc;
    // Zero means that no size has been set yet.
    int m_nWidth = 0; // set by the builders
    int m_nHeight = 0;
};

// Derives straight from CQMXMLNode although its code, 268 (0x10C), has the ELEM_CLASS_PRINT bit.
// That bit alone therefore does not justify a cast to CPrintElemNode.
class CObjectNode : public CQMXMLNode {
public:
    CObjectNode() : CQMXMLNode(ELEM_OBJECT) {}
    CString m_strData;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// ---- XSLT ----

class CXslFoElemNode : public CQMXMLNode {
public:
    // Base of the XSLT nodes and, through CFoElemNode, of the XSL-FO nodes. The codes mirror this:
    // 1025 is 0x401 with the XSL bit only, while 3073 is 0xC01 with both the XSL and the FO bit.
    explicit CXslFoElemNode(int code) : CQMXMLNode(code) {}
    int m_nReserved = 0;
    CStringW m_strReserved;
    // Sits in the shared base, so formatting-object nodes carry it as well, although select is an
    // attribute of XSLT instructions.
    CStringW m_strSelect;
};

// Works like the macro for print elements, with the XSLT base class.
#define QM_XSL_ELEMENT(Class, code)                                                                          \
    class Class : public CXslFoElemNode {                                                                    \
    public:                                                                                                  \
        Class() : CXslFoElemNode(code) {}                                                                    \
    };
QM_XSL_ELEMENT(CXslStylesheetNode, ELEM_XSL_STYLESHEET)
QM_XSL_ELEMENT(CXslTemplateNode, ELEM_XSL_TEMPLATE)
QM_XSL_ELEMENT(CXslValueOfNode, ELEM_XSL_VALUE_OF)
QM_XSL_ELEMENT(CXslCopyOfNode, ELEM_XSL_COPY_OF)
#undef QM_XSL_ELEMENT

class CXslApplyTemplatesNode : public CXslFoElemNode {
public:
    // Written out rather than generated because it adds a member.
    CXslApplyTemplatesNode() : CXslFoElemNode(ELEM_XSL_APPLY_TEMPLATES) {}
    int m_anReserved[4] = {};
};

// ---- XSL-FO ----

class CFoElemNode : public CXslFoElemNode {
public:
    // Adds a run record to what the XSLT nodes have, so each formatting object carries one, even
    // those without text.
    explicit CFoElemNode(int code) : CXslFoElemNode(code) {}
    CRunRecord m_run;
    int m_nFoReserved = 0;
};

class CFoRootNode : public CFoElemNode {
public:
    CFoRootNode() : CFoElemNode(ELEM_FO_ROOT) {}
};
class CFoLayoutMasterSetNode : public CFoElemNode {
public:
    CFoLayoutMasterSetNode() : CFoElemNode(ELEM_FO_LAYOUT_MASTER_SET) {}
};

// Holds the geometry of a page; the regions inside it are nodes of their own with their own
// margins.
class CFoSimplePageMasterNode : public CFoElemNode {
public:
    CFoSimplePageMasterNode() : CFoElemNode(ELEM_FO_SIMPLE_PAGE_MASTER) {}
    CMarginAttr m_margin; // page margins
    CPageSizeAttr m_pageSize;
    CStringW m_strReserved2;
};

// fo:region-body, fo:region-before, fo:region-after.
class CFoRegionElemNode : public CFoElemNode {
public:
    // The three regions have the same members and differ in their code alone. fo:region-start and
    // fo:region-end have codes but no class here.
    explicit CFoRegionElemNode(int code) : CFoElemNode(code) {}
    CShadingBorderAttr m_shadingBorder;
    CMarginAttr m_margin;     // region margins
    CPageSizeAttr m_pageSize; // column count
};
class CFoRegionBodyNode : public CFoRegionElemNode {
public:
    CFoRegionBodyNode() : CFoRegionElemNode(ELEM_FO_REGION_BODY) {}
};
class CFoRegionBeforeNode : public CFoRegionElemNode {
public:
    CFoRegionBeforeNode() : CFoRegionElemNode(ELEM_FO_REGION_BEFORE) {}
};
class CFoRegionAfterNode : public CFoRegionElemNode {
public:
    CFoRegionAfterNode() : CFoRegionElemNode(ELEM_FO_REGION_AFTER) {}
};

class CFoPageSequenceMasterNode : public CFoElemNode {
public:
    CFoPageSequenceMasterNode() : CFoElemNode(ELEM_FO_PAGE_SEQUENCE_MASTER) {}
    CStringW m_strReserved2;
};

// fo:single-page-master-reference, fo:page-sequence.
class CFoMasterReferenceElemNode : public CFoElemNode {
public:
    explicit CFoMasterReferenceElemNode(int code) : CFoElemNode(code) {}
    // Refers to a page master by its name, not by a pointer, so whoever uses it has to look up the
    // master with that name.
    CStringW m_strMasterReference;
};
class CFoSinglePageMasterReferenceNode : public CFoMasterReferenceElemNode {
public:
    CFoSinglePageMasterReferenceNode() : CFoMasterReferenceElemNode(ELEM_FO_SINGLE_PAGE_MASTER_REFERENCE) {}
};
class CFoPageSequenceNode : public CFoMasterReferenceElemNode {
public:
    CFoPageSequenceNode() : CFoMasterReferenceElemNode(ELEM_FO_PAGE_SEQUENCE) {}
};

class CFoStaticContentNode : public CFoElemNode {
public:
    CFoStaticContentNode() : CFoElemNode(ELEM_FO_STATIC_CONTENT) {}
    // Starts empty, unlike the flow name in CFoFlowNode, because static content has no default
    // region.
    CStringW m_strFlowName;
};

class CFoFlowNode : public CFoElemNode {
public:
    CFoFlowNode() : CFoElemNode(ELEM_FO_FLOW) {}
    // The name XSL-FO gives the body region by default, so a flow that names no region goes to the
    // body.
    CStringW m_strFlowName = u"xsl-region-body";
};

// Margin and padding share the type CMarginAttr, so the compiler will not notice when one is
// passed for the other.
class CFoBlockContainerNode : public CFoElemNode {
public:
    CFoBlockContainerNode() : CFoElemNode(ELEM_FO_BLOCK_CONTAINER) {}
    CMarginAttr m_margin;
    CShadingBorderAttr m_shadingBorder;
    CMarginAttr m_padding;
    CLineSpacingAttr m_lineSpacing;
    CPairAttr m_breakAfter; // first: 2 = break after (page)
    int m_nVisibility = 0;  // 2 = collapse
    int m_nWidth = 0;
    int m_nHeight = 0;
};

class CFoBlockNode : public CFoElemNode {
public:
    CFoBlockNode() : CFoElemNode(ELEM_FO_BLOCK) {}
    CFontAttr m_font;
    CColorAttr m_color;
    CShadingBorderAttr m_shadingBorder;
    CMarginAttr m_margin;
    CLineSpacingAttr m_lineSpacing;
    CDecorationAttr m_decoration;
    // One block can hold any number of records; the inherited m_run exists besides them.
    std::vector<CBlockRunRecord> m_runs;
};

class CFoFloatNode : public CFoElemNode {
public:
    CFoFloatNode() : CFoElemNode(ELEM_FO_FLOAT) {}
    // Left and right are told by the second half of the pair; the first half does not carry the
    // side.
    CPairAttr m_float; // second: 1 left, 2 right
};

class CFoInlineContainerNode : public CFoElemNode {
public:
    CFoInlineContainerNode() : CFoElemNode(ELEM_FO_INLINE_CONTAINER) {}
    CIntPairAttr m_reservedPair;
    CShadingBorderAttr m_shadingBorder;
    CBangoAttr m_bango;
};

// Carries its character formatting itself, with two places for run records: a list, and a single
// record beside it.
class CFoInlineNode : public CFoElemNode {
public:
    CFoInlineNode() : CFoElemNode(ELEM_FO_INLINE) {}
    CFontAttr m_font;
    CColorAttr m_color;
    CShadingBorderAttr m_shadingBorder;
    CScriptAttr m_script;
    CDecorationAttr m_decoration;
    CBangoAttr m_bango;
    CInlineRunList m_runList;
    CInlineRunRecord m_inlineRun;
};

class CFoInstreamForeignObjectNode : public CFoElemNode {
public:
    CFoInstreamForeignObjectNode() : CFoElemNode(ELEM_FO_INSTREAM_FOREIGN_OBJECT) {}
    CIntPairAttr m_reservedPair;
    CPairAttr m_reservedSize;
};

// Unlike CImgNode, which has separate width and height integers, this class keeps its size in one
// pair.
class CFoExternalGraphicNode : public CFoElemNode {
public:
    CFoExternalGraphicNode() : CFoElemNode(ELEM_FO_EXTERNAL_GRAPHIC) {}
    CIntPairAttr m_reservedPair;
    CPairAttr m_size; // width, height
    CString m_strSrc;
};

// In XSL-FO this element formats the first line of the enclosing block, which is why it holds line
// attributes and no text of its own.
class CFoInitialPropertySetNode : public CFoElemNode {
public:
    CFoInitialPropertySetNode() : CFoElemNode(ELEM_FO_INITIAL_PROPERTY_SET) {}
    CLineSpacingAttr m_lineSpacing;
    CDecorationAttr m_decoration; // letter spacing
};

// The table elements.
class CFoTableElemNode : public CFoElemNode {
public:
    // Table, caption, row, cell and the rest share this one set of members; only the code tells
    // what part of a table a node is.
    explicit CFoTableElemNode(int code) : CFoElemNode(code) {}
    CShadingBorderAttr m_shadingBorder;
};
#define QM_FO_TABLE_ELEMENT(Class, code)                                                                     \
    class Class : public CFoTableElemNode {                                                                  \
    public:                                                                                                  \
        Class() : CFoTableElemNode(code) {}                                                                  \
    };
QM_FO_TABLE_ELEMENT(CFoTableAndCaptionNode, ELEM_FO_TABLE_AND_CAPTION)
QM_FO_TABLE_ELEMENT(CFoTableCaptionNode, ELEM_FO_TABLE_CAPTION)
QM_FO_TABLE_ELEMENT(CFoTableNode, ELEM_FO_TABLE)
QM_FO_TABLE_ELEMENT(CFoTableHeaderNode, ELEM_FO_TABLE_HEADER)
QM_FO_TABLE_ELEMENT(CFoTableFooterNode, ELEM_FO_TABLE_FOOTER)
QM_FO_TABLE_ELEMENT(CFoTableBodyNode, ELEM_FO_TABLE_BODY)
QM_FO_TABLE_ELEMENT(CFoTableRowNode, ELEM_FO_TABLE_ROW)
QM_FO_TABLE_ELEMENT(CFoTableCellNode, ELEM_FO_TABLE_CELL)
#undef QM_FO_TABLE_ELEMENT

// ---- MathML ----

// Also the class of mstyle.
class CMathElemNode : public CQMXMLNode {
public:
    // Gives each MathML node a full set of text attributes, including elements that only arrange
    // their children.
    explicit CMathElemNode(int code) : CQMXMLNode(code) {}
    CRunRecord m_run;
    CFontAttr m_font;
    CColorAttr m_color;
    CShadingBorderAttr m_shadingBorder;
    CDecorationAttr m_decoration;
    CLineSpacingAttr m_lineSpacing;
#if !QM_MODEL_FIGURE
    // The member's presence changes the size and layout of every MathML class, so all sources
    // linked together must be built with the same QM_MODEL_FIGURE. Code that uses it needs the
    // same condition.
    CBangoAttr m_bango;
#endif
    // What the file named of the font (not stored): a token that names no face takes the
    // formula face of its characters, and a script that names no size is drawn smaller.
    bool m_bFaced = false;
    bool m_bVariant = false;
    // Test this flag and not the size itself: math and token nodes get a size in their
    // constructors without the file having named one.
    bool m_bSized = false;
};

class CMathNode : public CMathElemNode {
public:
    CMathNode();
};

// mi, mn, mtext.
class CMTokenNode : public CMathElemNode {
public:
    explicit CMTokenNode(int code);
    CInlineRunList m_runList;
    CInlineRunRecord m_inlineRun;
};

// Takes the token constructor, so an operator starts with the same preset font as mi, mn and
// mtext.
class CMoNode : public CMTokenNode {
public:
    CMoNode() : CMTokenNode(ELEM_MO) {}
    int m_nMoReserved1 = 0;
    int m_nMoReserved2 = 0;
    int m_bStretchy = 0;
    int m_anMoReserved[4] = {};
};

class CMsNode : public CMTokenNode {
public:
    CMsNode() : CMTokenNode(ELEM_MS) {}
};

class CMrowNode : public CMathElemNode {
public:
    // The code is a parameter because mtd, menclose and mfenced derive from this class. In MathML
    // they too take any number of children and treat them as a row, so code handling a CMrowNode
    // may meet any of these.
    explicit CMrowNode(int code = ELEM_MROW) : CMathElemNode(code) {}
};

class CMtdNode : public CMrowNode {
public:
    CMtdNode() : CMrowNode(ELEM_MTD) {}
};

class CMencloseNode : public CMrowNode {
public:
    CMencloseNode() : CMrowNode(ELEM_MENCLOSE) {}
    // The notation MathML 2 assumes when the attribute is absent, so a reader needs to write this
    // only when the file names one.
    CString m_strNotation = "longdiv";
    CInlineRunRecord m_inlineRun;
};

class CMfencedNode : public CMrowNode {
public:
    CMfencedNode() : CMrowNode(ELEM_MFENCED) {}
    // Parentheses are the MathML defaults. The two fences are strings and not child nodes, which
    // is why each has a run record of its own below.
    CStringW m_strOpen = u"(";
    CStringW m_strClose = u")";
    CInlineRunRecord m_openRun;
    CInlineRunRecord m_closeRun;
};

class CMfracNode : public CMathElemNode {
public:
    CMfracNode() : CMathElemNode(ELEM_MFRAC) {}
    int m_nFracReserved = 0;
    int m_bBevelled = 0;
};

// msqrt, mroot.
class CMsqrtNode : public CMathElemNode {
public:
    // The child count depends on the code: msqrt treats its children as one row, whereas mroot has
    // a base followed by an index.
    explicit CMsqrtNode(int code) : CMathElemNode(code) {}
};

// msub, msup, msubsup.
class CMsubsupNode : public CMathElemNode {
public:
    // By MathML order the base comes first, then the subscript, then the superscript. The second
    // child is thus a subscript in msub and a superscript in msup, and the code must be checked to
    // know which.
    explicit CMsubsupNode(int code) : CMathElemNode(code) {}
};

// munder, mover, munderover.
class CMunderoverNode : public CMathElemNode {
public:
    // The same rule as for msubsup: base, then underscript, then overscript, with the code
    // deciding what the second child is.
    explicit CMunderoverNode(int code) : CMathElemNode(code) {}
};

class CMmultiscriptsNode : public CMathElemNode {
public:
    CMmultiscriptsNode() : CMathElemNode(ELEM_MMULTISCRIPTS) {}
};
// An empty marker among the children of mmultiscripts: the scripts after it belong in front of the
// base.
class CMprescriptsNode : public CMathElemNode {
public:
    CMprescriptsNode() : CMathElemNode(ELEM_MPRESCRIPTS) {}
};
// An empty placeholder that keeps the subscript and superscript pairs of mmultiscripts aligned
// where one of them is missing.
class CMnoneNode : public CMathElemNode {
public:
    CMnoneNode() : CMathElemNode(ELEM_NONE) {}
};

class CMtableNode : public CMathElemNode {
public:
    CMtableNode();
    // Set when the table holds the lines of one formula of several lines (one mtr per line)
    // rather than a matrix.
    int m_bLines = 0;
};

// Derives from CMathElemNode and not from CMrowNode: its children are table cells, not a row of
// formula parts.
class CMtrNode : public CMathElemNode {
public:
    CMtrNode() : CMathElemNode(ELEM_MTR) {}
};
