// The part index of the sheet: the stylesheet's flow, one entry per sheet child, that names each
// part by its data path. Loading gives the paragraphs their question tags from it; saving
// rebuilds it from the tags.
#include "model/core/ColorText.h"
#include "model/sheet/EditPrint.h"
#include "model/xml/ElementNodes.h"

#include <cstdio>

namespace {

// The last step of a part's path by part kind 1 to 5; a paragraph under a question's path may
// name a text box too.
const char* const kPartSteps[] = {"dai", "ran", "kai", "setsu", "gai"};

CStringW PartPath(int big, int small, int kind) {
    char buf[96];
    if (small != 0)
        snprintf(buf, sizeof buf, "/print/dmon[%d]/smon[%d]/%s", big, small, kPartSteps[kind - 1]);
    else
        snprintf(buf, sizeof buf, "/print/dmon[%d]/mon/%s", big, kPartSteps[kind - 1]);
    return CStringW(buf);
}

CQMXMLNode* NewEntry(const CStringW& path, DWORD type, int big, int small, int kind) {
    CXslApplyTemplatesNode* e = new CXslApplyTemplatesNode;
    e->m_strSelect = path;
    e->m_anReserved[0] = (int)type;
    e->m_anReserved[1] = big;
    e->m_anReserved[2] = small;
    e->m_anReserved[3] = kind;
    return e;
}

} // namespace

int CEditPrint::BuildPartPathList() {
    if (!m_pPartIndex) throw 0;
    try {
        if (GetChildCount() == 0) return 0;
        m_pPartIndex->DeleteAllChildren();
        int gai = 0;
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* c = GetEditChild(i);
            const DWORD type = NodeTypeOf(c);
            // Text boxes and page breaks are paragraphs too: tell them by their class first.
            if (type == NodeCode::EditGai) {
                char buf[32];
                snprintf(buf, sizeof buf, "/print/gai[%d]", ++gai);
                m_pPartIndex->AppendChild(NewEntry(CStringW(buf), type, 0, 0, 5));
            } else if (type == NodeCode::EditKaiPage ||
                       (type == NodeCode::EditSentence && static_cast<CEditSentence*>(c)->m_nPartKind == 6)) {
                // A paragraph that stood in a page break's place is saved in that place again.
                CFoBlockContainerNode* b = new CFoBlockContainerNode;
                b->m_breakAfter.m_first = 2;
                m_pPartIndex->AppendChild(b);
            } else if (type == NodeCode::EditSentence) {
                CEditSentence* s = static_cast<CEditSentence*>(c);
                if (s->m_nPartKind < 1 || s->m_nPartKind > 5) return 0;
                m_pPartIndex->AppendChild(NewEntry(PartPath(s->m_nBigIndex, s->m_nSmallIndex, s->m_nPartKind),
                                                   type, s->m_nBigIndex, s->m_nSmallIndex, s->m_nPartKind));
            } else {
                return 0;
            }
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

int CEditPrint::ApplyPartPathList() {
    if (!m_pPartIndex) throw 0;
    try {
        if (m_pPartIndex->GetChildCount() == 0 || GetChildCount() == 0) return 0;
        for (int i = 0; i < m_pPartIndex->GetChildCount() && i < GetChildCount(); ++i) {
            CQMXMLNode* e = m_pPartIndex->GetChildAt(i);
            CEditNode* c = GetEditChild(i);
            const DWORD type = NodeTypeOf(c);
            if (NodeTypeOf(e) == 1027) {
                CXslApplyTemplatesNode* entry = dynamic_cast<CXslApplyTemplatesNode*>(e);
                if (!entry) return 0;
                std::vector<CStringW> steps;
                SplitSlashPath(steps, entry->m_strSelect);
                if (type == NodeCode::EditSentence) {
                    if (steps.size() < 4) return 0;
                    CEditSentence* s = static_cast<CEditSentence*>(c);
                    const CStringW& last = steps[3];
                    int kind = 0;
                    if (last.Find(u"dai") >= 0)
                        kind = 1;
                    else if (last.Find(u"ran") >= 0)
                        kind = 2;
                    else if (last.Find(u"kai") >= 0)
                        kind = 3;
                    else if (last.Find(u"setsu") >= 0)
                        kind = 4;
                    else if (last.Find(u"gai") >= 0)
                        kind = 5;
                    // Any other step would give a part that the next save cannot describe.
                    if (kind == 0) return 0;
                    s->m_nBigIndex = ParseBracketIndex(steps[1]);
                    s->m_nSmallIndex = steps[2].Find(u"smon") >= 0 ? ParseBracketIndex(steps[2]) : 0;
                    s->m_nPartKind = kind;
                } else if (type == NodeCode::EditGai) {
                    if (steps.size() < 2 || steps[1].Find(u"gai") < 0) return 0;
                    static_cast<CEditSentence*>(c)->m_nPartKind = 5;
                }
            } else if (NodeTypeOf(e) == 3105) {
                if (type == NodeCode::EditSentence || type == NodeCode::EditGai ||
                    type == NodeCode::EditKaiPage || type == NodeCode::EditKimeiran)
                    static_cast<CEditSentence*>(c)->m_nPartKind = 6;
            } else {
                return 0;
            }
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

void CEditSentence::SetVisibilityFromFoNode(CQMXMLNode* pBlock) {
    if (NodeTypeOf(pBlock) != ELEM_FO_BLOCK_CONTAINER) return;
    CFoBlockContainerNode* b = static_cast<CFoBlockContainerNode*>(pBlock);
    m_Layout.nHidden = b->m_nVisibility;
    m_FixedSize.m_first = b->m_nWidth;
}

void CEditSentence::CopyVisibilityToFoNode(CQMXMLNode* pBlock) {
    if (NodeTypeOf(pBlock) != ELEM_FO_BLOCK_CONTAINER) return;
    CFoBlockContainerNode* b = static_cast<CFoBlockContainerNode*>(pBlock);
    b->m_nVisibility = m_Layout.nHidden;
    b->m_nWidth = m_FixedSize.m_first;
}
