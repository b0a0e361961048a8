/*
 * Helpers that turn sheet nodes into what an export writes: label texts, the pieces of a question
 * number, runs of kanbun nodes and temporary formula or kunten files. Some change a node for a
 * while, or lend it to a scratch sentence, and put the old state back afterwards, because the
 * nodes still belong to the sheet.
 */
#include "sheet_editor/export/ExportNodes.h"

#include "model/core/Numbering.h"
#include "model/core/Utilities.h"
#include "model/edit/EditBox.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "model/xml/ElementNodes.h"
#include "platform/automation/DispatchDriver.h"
#include "storage/PrintStorage.h"
#include "storage/SaveSupport.h"

#include <cstdio>

// Only the first character decides; empty text gets the full-width blank.
const WCHAR* BlankOf(const CStringW& text) {
    return !text.IsEmpty() && IsSingleByteChar(text.GetAt(0)) ? u" " : u"\u3000";
}

// A leading @ marks the vertical variant of a Windows font face. The result points into the
// argument and lives no longer than it.
const char* HorizontalFace(const char* face) {
    return face[0] == '@' ? face + 1 : face;
}

// The root's type is checked before the cast, so a node in a tree without a sheet at its top gives
// null.
CEditPrint* SheetOfNode(CEditNode* pNode) {
    CQMXMLNode* root = pNode ? pNode->GetRoot() : nullptr;
    return root && NodeTypeOf(root) == NodeCode::EditPrint ? static_cast<CEditPrint*>(root) : nullptr;
}

CStringW SerialLabelOf(const CEditNode* pChar) {
    CStringW label;
    const int serial = pChar->m_nSerial;
    switch (pChar->m_BangoAttr.m_type) {
    case BANGO_KAKKO:
        FormatParenNumber(serial, label);
        break;
    case BANGO_KANA:
        FormatParenKatakana(serial, label);
        break;
    case BANGO_ALPHA:
        FormatParenLowerAlpha(serial, label);
        break;
    case BANGO_ALPHA_CAP:
        FormatParenUpperAlpha(serial, label);
        break;
    case BANGO_STRING:
        label = pChar->m_BangoAttr.m_text;
        break;
    default:
        FormatCircledNumber(serial, label);
        break;
    }
    return label;
}

// A number node reading blank, 1, 2, blank gives "12" with both flags set if it is an EditMonno;
// other kinds keep the trailing blank. The length test keeps a lone remaining blank as the number
// instead of emptying it. The cast below is unchecked, so the node must be a CEditNumberBase.
QUESTION_NUMBER_PIECES SplitQuestionNumber(CEditNode* pNumber) {
    const WCHAR kIdeographicSpace = u'\u3000';
    QUESTION_NUMBER_PIECES pieces;
    CStringW text = pNumber->GetText();
    if (!text.IsEmpty() && text.GetAt(0) == kIdeographicSpace) {
        pieces.bLeadingSpace = true;
        text.Delete(0);
    }
    if (NodeTypeOf(pNumber) == NodeCode::EditMonno && text.GetLength() > 1 &&
        text.GetAt(text.GetLength() - 1) == kIdeographicSpace) {
        pieces.bTrailingSpace = true;
        text.Delete(text.GetLength() - 1);
    }
    pieces.strNumber = text;
    pieces.bFramed = static_cast<CEditNumberBase*>(pNumber)->m_nStyle == 2;
    return pieces;
}

bool IsScoreMarkWritten(const CHaitenAttr& score) {
    return score.m_p1 > 0 || score.m_p3 > 0;
}

CBorrowedNodes::CBorrowedNodes(CEditSentence& scratch, const std::vector<CEditNode*>& nodes)
    : m_Scratch(scratch) {
    for (CEditNode* n : nodes) {
        // The real parent is noted first, because AppendChild makes the scratch sentence the
        // parent. GiveBack restores parent pointers only, which relies on the real parent's child
        // list staying as it was.
        m_Parents.push_back(n->GetParent());
        m_Scratch.AppendChild(n);
        m_Nodes.push_back(n);
    }
}

void CBorrowedNodes::GiveBack() {
    // The scratch list is emptied before the parents are restored, so that removal cannot
    // overwrite them and the scratch sentence no longer holds the sheet's nodes when it is
    // destroyed.
    m_Scratch.RemoveChildren(0, m_Scratch.GetChildCount());
    for (size_t i = 0; i < m_Nodes.size(); ++i) m_Nodes[i]->m_pParent = m_Parents[i];
    m_Nodes.clear();
}

CTemporaryFile::~CTemporaryFile() {
    if (!m_strPath.IsEmpty()) std::remove(m_strPath.GetString());
}

CNumberBorder::CNumberBorder(CEditNode* pNumber, bool framed)
    : m_pNumber(pNumber), m_Saved(pNumber->m_ShadingAttr) {
    if (framed) {
        m_pNumber->m_ShadingAttr.m_borderKind = ATTR_LINE_SOLID;
        m_pNumber->m_ShadingAttr.m_borderWidth = 1;
    }
}

CNumberBorder::~CNumberBorder() {
    // The whole attribute was saved, so this is right for unframed numbers too.
    m_pNumber->m_ShadingAttr = m_Saved;
}

CFormulaMode::CFormulaMode(CEditNode* pFormula) : m_pFormula(pFormula), m_nSaved(pFormula->m_nMode) {
    // Only a formula inside an EditCyukai changes mode; for others the destructor writes back the
    // same value.
    if (pFormula->FindAncestor(NodeCode::EditCyukai, FALSE)) pFormula->m_nMode = 2;
}

CFormulaMode::~CFormulaMode() {
    m_pFormula->m_nMode = m_nSaved;
}

// With children Kan, hidden EditHaiten, Kan and another kind in one box, starting at 0, nodes
// holds children 0 and 2, nLast is 2 and pStopper is child 3. A change of box ends the run without
// a stopper. If the first child is of another kind, nodes is empty and nLast is first - 1.
KANBUN_RUN GatherKanbunRun(CEditNode* pContainer, int first) {
    KANBUN_RUN run;
    const int n = pContainer->GetChildCount();
    const int box = pContainer->GetEditChild(first)->m_Layout.nBox;
    int i = first;
    for (; i < n; ++i) {
        CEditNode* c = pContainer->GetEditChild(i);
        if (!c) break;
        if (NodeTypeOf(c) == NodeCode::EditHaiten && !c->IsVisible()) continue;
        if (c->m_Layout.nBox != box) break;
        const bool lineBreak = IsLineBreakNode(c);
        if (NodeTypeOf(c) != NodeCode::EditKan && !lineBreak) {
            run.pStopper = c;
            break;
        }
        run.nodes.push_back(c);
        // True for a line break that is the last child or the one before it: with 5 children,
        // index 3 or 4.
        if (lineBreak && i >= n - 2) run.bNearEnd = true;
    }
    run.nLast = i - 1;
    return run;
}

bool KANBUN_RUN::EndsBeforeOtherKind() const {
    return pStopper && !nodes.empty() && IsLineBreakNode(nodes.back());
}

CString WriteDocumentFormFile(CPrintStorage& storage, CEditNode* pContainer,
                              const std::vector<CEditNode*>& nodes, BOOL bKanbun, int indent,
                              CWriteContext* pCtx) {
    CString path;
    if (!MakeDocumentFormTempPath(bKanbun ? "QMH" : "QMI", bKanbun ? ".QMH" : ".QMI", &path))
        AfxThrowOleException(E_FAIL);
    CFoBlockContainerNode tree;
    // The box that holds the object, less the indent.
    auto* container = dynamic_cast<CEditContainer*>(pContainer);
    // The node list must not be empty. Without a matching box the tree keeps its default size.
    const int box = nodes.front()->m_Layout.nBox;
    if (container && box >= 0 && box < container->GetBoxCount()) {
        const RECT& r = container->GetBox(box)->m_Layout.rcNode;
        tree.m_nWidth = r.left - indent;
        tree.m_nHeight = r.top;
    }
    {
        // Declared before the borrowing, the scratch sentence is destroyed after it, so it still
        // exists while the loan ends.
        CEditSentence scratch;
        CBorrowedNodes borrowed(scratch, nodes);
        // Building works on a copy, so changes to the context's own fields do not reach the
        // caller.
        CWriteContext ctx = *pCtx;
        storage.BuildElements(&scratch, &tree, &ctx);
        CPrintStorage::MapMathElementText(&tree);
    }
    if (bKanbun)
        storage.SaveKanbunFile(&tree, path);
    else
        storage.SaveMathFile(&tree, path);
    return path;
}
