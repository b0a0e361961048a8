/*
 * Records edits to nodes and replays them in either direction. The list's Add methods make a
 * record, fill it through the matching setter and keep it; ReplayUndoList walks the list and hands
 * each record to ApplyUndoRecord, which moves the node for structural codes, writes fonts, sizes
 * and serial texts itself, and leaves single values to ApplyValue. Which fields of a record mean
 * anything depends on its operation code, so setter and replay branch must agree. Records hold
 * their own copies of texts and fonts but merely point at nodes, which must still exist at replay.
 */
#include "model/edit/EditUndo.h"

#include "model/edit/EditChar.h"
#include "model/edit/EditHooks.h"
#include "model/edit/EditNode.h"

#include <cstring>

CEditUndoRecord::CEditUndoRecord()
    : m_nOperation(0), m_pNode(nullptr), m_pRef(nullptr), m_pParent(nullptr), m_nIndex(-1), m_nOldValue(0),
      m_nNewValue(0) {
    // LOGFONTA is a plain C struct without a constructor, so its bytes would stay undefined in
    // records that SetFonts never fills.
    std::memset(&m_OldFont, 0, sizeof(m_OldFont));
    std::memset(&m_NewFont, 0, sizeof(m_NewFont));
    m_OldSize = SIZE{0, 0};
    m_NewSize = SIZE{0, 0};
}

CEditUndoRecord::~CEditUndoRecord() {}

void CEditUndoRecord::SetValues(int op, CEditNode* pNode, int oldValue, intptr_t newValue) {
    m_nOperation = op;
    m_pNode = pNode;
    m_nOldValue = oldValue;
    m_nNewValue = newValue;
}

void CEditUndoRecord::SetTexts(int op, CEditNode* pNode, const CString& oldText, const CString& newText) {
    m_nOperation = op;
    m_pNode = pNode;
    m_strOld = oldText;
    m_strNew = newText;
}

void CEditUndoRecord::SetWideTexts(int op, CEditNode* pNode, const CStringW& oldText,
                                   const CStringW& newText) {
    m_nOperation = op;
    m_pNode = pNode;
    m_wstrOld = oldText;
    m_wstrNew = newText;
}

void CEditUndoRecord::SetFonts(int op, CEditNode* pNode, const LOGFONTA& oldFont, const LOGFONTA& newFont) {
    m_nOperation = op;
    m_pNode = pNode;
    m_OldFont = oldFont;
    m_NewFont = newFont;
}

void CEditUndoRecord::SetSizes(int op, CEditNode* pNode, SIZE oldSize, SIZE newSize) {
    m_nOperation = op;
    m_pNode = pNode;
    m_OldSize = oldSize;
    m_NewSize = newSize;
}

// There is no old and new pair here: value lands in m_nOldValue and the object pointer in
// m_nNewValue, and the direction of the change comes from the bits of op.
void CEditUndoRecord::SetStructural(int op, CEditNode* pNode, CEditNode* pRef, int value, void* pObject) {
    m_nOperation = op;
    m_pNode = pNode;
    m_pRef = pRef;
    m_nOldValue = value;
    m_nNewValue = (intptr_t)pObject;
}

void CEditUndoRecord::SetIndexed(int op, CEditNode* pNode, CEditNode* pRef, int index, CEditNode* pParent,
                                 int value, void* pObject) {
    SetStructural(op, pNode, pRef, value, pObject);
    m_nIndex = index;
    m_pParent = pParent;
}

CEditUndoList::CEditUndoList() {
    m_Records.reserve(10);
}

CEditUndoList::~CEditUndoList() {
    // The list owns its records but not the nodes they point at.
    for (size_t i = m_Records.size(); i-- > 0;) delete m_Records[i];
}

// The returned record remains the list's property and stays valid until the list is destroyed; the
// other Add methods work alike.
CEditUndoRecord* CEditUndoList::AddValueRecord(int op, CEditNode* pNode, int oldValue, int newValue) {
    CEditUndoRecord* r = new CEditUndoRecord;
    r->SetValues(op, pNode, oldValue, newValue);
    m_Records.push_back(r);
    return r;
}

CEditUndoRecord* CEditUndoList::AddTextRecord(int op, CEditNode* pNode, const CString& oldText,
                                              const CString& newText) {
    CEditUndoRecord* r = new CEditUndoRecord;
    r->SetTexts(op, pNode, oldText, newText);
    m_Records.push_back(r);
    return r;
}

CEditUndoRecord* CEditUndoList::AddWideTextRecord(int op, CEditNode* pNode, const CStringW& oldText,
                                                  const CStringW& newText) {
    CEditUndoRecord* r = new CEditUndoRecord;
    r->SetWideTexts(op, pNode, oldText, newText);
    m_Records.push_back(r);
    return r;
}

CEditUndoRecord* CEditUndoList::AddFontRecord(int op, CEditNode* pNode, const LOGFONTA& oldFont,
                                              const LOGFONTA& newFont) {
    CEditUndoRecord* r = new CEditUndoRecord;
    r->SetFonts(op, pNode, oldFont, newFont);
    m_Records.push_back(r);
    return r;
}

CEditUndoRecord* CEditUndoList::AddSizeRecord(int op, CEditNode* pNode, SIZE oldSize, SIZE newSize) {
    CEditUndoRecord* r = new CEditUndoRecord;
    r->SetSizes(op, pNode, oldSize, newSize);
    m_Records.push_back(r);
    return r;
}

CEditUndoRecord* CEditUndoList::AddRecord(int op, CEditNode* pNode, CEditNode* pRef, int value,
                                          void* pObject) {
    CEditUndoRecord* r = new CEditUndoRecord;
    r->SetStructural(op, pNode, pRef, value, pObject);
    m_Records.push_back(r);
    return r;
}

CEditUndoRecord* CEditUndoList::AddIndexedRecord(int op, CEditNode* pNode, CEditNode* pRef, int index,
                                                 CEditNode* pParent, int value, void* pObject) {
    CEditUndoRecord* r = new CEditUndoRecord;
    r->SetIndexed(op, pNode, pRef, index, pParent, value, pObject);
    m_Records.push_back(r);
    return r;
}

namespace {

// Takes the node out of the tree without freeing it, since the record still points at it and the
// opposite replay puts it back.
void Detach(CEditNode* pNode, std::vector<CEditNode*>* pRemoved) {
    pNode->Detach();
    if (pRemoved) pRemoved->push_back(pNode);
}

// Writes one value field; returns 0 for a code that is not a value record.
int ApplyValue(CEditNode* n, int op, int v) {
    switch (op) {
    case UndoOp::FixedSize:
        // Returns at once, so unlike the cases that break, this one does not set bRelayout.
        n->m_FixedSize.m_first = v;
        return 1;
    case UndoOp::Bold:
        // v is a weight on the Windows scale, such as 400 for normal or 700 for bold, not a flag.
        n->m_Layout.lf.lfWeight = v;
        break;
    case UndoOp::Italic:
        n->m_Layout.lf.lfItalic = (BYTE)v;
        break;
    case UndoOp::TextColor:
        n->m_ColorAttr.m_color = (COLORREF)v;
        break;
    case UndoOp::ShadingColor:
        n->m_ShadingAttr.m_shadingColor = (COLORREF)v;
        break;
    case UndoOp::ShadingPattern:
        n->m_ShadingAttr.m_shadingPattern = v;
        break;
    case UndoOp::FlatWidth:
    case UndoOp::CondensedWidth:
        // Both codes write the one stretch field, so the recorded value alone decides the result.
        n->m_FontAttr.m_stretch = v;
        break;
    case UndoOp::Subscript:
    case UndoOp::Superscript:
        n->m_ScriptAttr.m_position = v;
        break;
    case UndoOp::UnderlineKind:
        n->m_DecorationAttr.m_underlineKind = v;
        break;
    case UndoOp::UnderlineWidth:
        n->m_DecorationAttr.m_underlineWidth = v;
        break;
    case UndoOp::StrikeKind:
        n->m_DecorationAttr.m_lineThroughKind = v;
        break;
    case UndoOp::StrikeWidth:
        n->m_DecorationAttr.m_lineThroughWidth = v;
        break;
    case UndoOp::BorderKind:
        n->m_ShadingAttr.m_borderKind = v;
        break;
    case UndoOp::BorderWidth:
        n->m_ShadingAttr.m_borderWidth = v;
        break;
    case UndoOp::KanUnderlineKind:
        n->m_ShadingAttr.m_beforeKind = v;
        break;
    case UndoOp::KanUnderlineWidth:
        n->m_ShadingAttr.m_beforeWidth = v;
        break;
    case UndoOp::BlockUnderlineKind:
        n->m_ShadingAttr.m_afterKind = v;
        break;
    case UndoOp::BlockUnderlineWidth:
        n->m_ShadingAttr.m_afterWidth = v;
        break;
    case UndoOp::Alignment: {
        // Only a real line break carries a line format; any other node is left as it is.
        CEditCR* cr = (n->GetType() & NodeBits::LineBreak) ? dynamic_cast<CEditCR*>(n) : nullptr;
        // Returning 1 counts the record as applied, so a node without a line format does not spoil
        // the group's result.
        if (!cr) return 1;
        cr->m_LineFormat.m_align = v;
        break;
    }
    case UndoOp::KanFrameMode:
        // The cast keeps the comparison unsigned, as EditKan (0xa0001011) has its top bit set.
        // Other node types are skipped yet count as applied.
        if ((DWORD)n->GetType() == NodeCode::EditKan) SetKanFrameMode(n, v);
        return 1;
    case UndoOp::SerialStyle:
        n->m_BangoAttr.m_type = v;
        break;
    case UndoOp::SerialSize:
        n->m_BangoAttr.m_size = v;
        break;
    case UndoOp::SerialNumber:
        n->m_BangoAttr.m_fixedNumber = v;
        break;
    default:
        return 0;
    }
    n->m_Layout.bRelayout = 1;
    return 1;
}

} // namespace

int ApplyUndoRecord(CEditUndoRecord* r, BOOL undo, std::vector<CEditNode*>* pRemoved, CEditNode** ppCaret) {
    try {
        CEditNode* n = r->m_pNode;
        int op = r->m_nOperation;
        // Structural codes carry one of these high bits. InsertedBefore (0x10002) masks to
        // 0x10000, while FixedSize (2) has the same low bits and masks to zero.
        if (op & (UndoOp::InsertBit | UndoOp::RemoveBit)) {
            if (!n) return 1;
            // Undoing an insertion and redoing a removal take the node out; the others put it back.
            BOOL takeOut = (op & UndoOp::InsertBit) ? undo : !undo;
            // RemovedAt (0x20003) with undo set has no InsertBit, so takeOut is FALSE and the node
            // goes back to its index; on redo takeOut is TRUE.
            switch (op) {
            case UndoOp::InsertedBefore:
            case UndoOp::RemovedForward:
            case UndoOp::RemovedBackward:
                if (takeOut)
                    Detach(n, pRemoved);
                else if (r->m_pRef)
                    r->m_pRef->InsertBefore(n);
                break;
            case UndoOp::InsertedAt:
            case UndoOp::RemovedAt:
            case UndoOp::NameFieldPlaced:
            case UndoOp::NameFieldRemoved:
                if (takeOut)
                    Detach(n, pRemoved);
                else if (r->m_pParent)
                    r->m_pParent->InsertChild(r->m_nIndex, n);
                if (op == UndoOp::NameFieldPlaced || op == UndoOp::NameFieldRemoved) {
                    // The root is sought from the parent, because the node itself may just have
                    // been detached.
                    CEditNode* root =
                        r->m_pParent ? static_cast<CEditNode*>(r->m_pParent->GetRoot()) : nullptr;
                    // For these codes m_nOldValue says which name field is meant, and !takeOut is
                    // its new placed state.
                    SetNameFieldPlaced(root, r->m_nOldValue, !takeOut);
                }
                break;
            default:
                return 0;
            }
            // Set in both directions. A record without a reference leaves the caret alone, so
            // across a group the last replayed structural record that has one decides.
            if (r->m_pRef && ppCaret) *ppCaret = r->m_pRef;
            return 1;
        }
        if (!n) return 1;
        switch (op) {
        case UndoOp::FontSize: {
            SIZE s = undo ? r->m_OldSize : r->m_NewSize;
            n->m_Layout.lf.lfWidth = s.cx;
            n->m_Layout.lf.lfHeight = s.cy;
            n->m_Layout.bRelayout = 1;
            return 1;
        }
        case UndoOp::Face:
        case UndoOp::LogFont:
            n->m_Layout.lf = undo ? r->m_OldFont : r->m_NewFont;
            n->m_Layout.bRelayout = 1;
            return 1;
        case UndoOp::SerialFace:
            n->m_BangoAttr.SetFace(undo ? (LPCSTR)r->m_strOld : (LPCSTR)r->m_strNew);
            n->m_Layout.bRelayout = 1;
            return 1;
        case UndoOp::SerialText:
            n->m_BangoAttr.m_text = undo ? r->m_wstrOld : r->m_wstrNew;
            n->m_Layout.bRelayout = 1;
            return 1;
        case UndoOp::LeaveNameField:
        case UndoOp::EnterNameField:
            // A group holding one of these codes therefore replays to 0 even if its other records
            // applied.
            return 0;
        default:
            // AddValueRecord starts from an int, so narrowing m_nNewValue loses nothing for its
            // records.
            return ApplyValue(n, op, undo ? r->m_nOldValue : (int)r->m_nNewValue);
        }
    } catch (...) {
        // An exception ends just this record; whatever it changed before the throw stays, and
        // ReplayUndoList goes on to the next.
        return 0;
    }
}

int ReplayUndoList(CEditUndoList* pList, BOOL undo, std::vector<CEditNode*>* pRemoved, CEditNode** ppCaret) {
    if (!pList) return 0;
    int n = pList->GetCount();
    // An empty group keeps this 1, while a null list has already returned 0.
    int all = 1;
    // A record that cannot be applied is passed over; the rest of the group still applies.
    for (int k = 0; k < n; k++) {
        // With three records undo visits 2, 1, 0 and redo 0, 1, 2. A recorded index or reference
        // fits the tree only as it stood at that step, so the order matters.
        CEditUndoRecord* r = pList->GetAt(undo ? n - 1 - k : k);
        if (!ApplyUndoRecord(r, undo, pRemoved, ppCaret)) all = 0;
    }
    return all;
}
