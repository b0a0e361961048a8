// The question structure commands of the sheet view: big and small questions inserted, moved
// and deleted, text boxes inserted, deleted and put on a side, and the field-size mode.
#include "model/draw/Caret.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/view/CaretPlaces.h"
#include "sheet_editor/view/EditCommandIds.h"
#include "sheet_editor/view/QuestionIndexRecords.h"
#include "sheet_editor/view/TolvaView.h"

#include <functional>

namespace {

const WCHAR kDeleteBigQuestion[] =
    u"選択された問題を削除すると、この問題の小問も全て削除されます。\n\nよろしいですか？";
const WCHAR kDeleteSmallQuestion[] = u"選択された小問を削除します。\n\nよろしいですか？";
const WCHAR kDeleteCaption[] = u"削除確認";
const UINT kConfirmStyle = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

// A text box's side: left (top in vertical writing) or right (bottom). It is kept in the second
// value of the paragraph's pair record, as a floating frame keeps its side.
enum { SIDE_LEFT = 1, SIDE_RIGHT = 2 };

// The caret's paragraph: a question part exactly, not a text box, page break or name field.
CEditSentence* CaretParagraph(CEditNode* pCaretNode) {
    return pCaretNode ? static_cast<CEditSentence*>(pCaretNode->FindEnclosing(NodeCode::EditSentence))
                      : nullptr;
}

CEditNode* CaretTextBox(CEditNode* pCaretNode) {
    return pCaretNode ? pCaretNode->FindEnclosing(NodeCode::EditGai) : nullptr;
}

// A redo ends with the caret on the reference of the group's last record. The sheet's deletions
// name the caret they found, which went with the deleted paragraphs: the last record names the
// caret's new place instead, so that a redo leaves it in the sheet (an undo still brings it back
// to where it was, through the first record).
void RedoCaretTo(CEditUndoList* pGroup, CEditNode* pPlace) {
    for (int i = pGroup->GetCount() - 1; i >= 0; --i) {
        CEditUndoRecord* r = pGroup->GetAt(i);
        if (r->m_nOperation & (UndoOp::InsertBit | UndoOp::RemoveBit)) {
            r->m_pRef = pPlace;
            return;
        }
    }
}

BOOL AskToDelete(CTolvaView* pView, const WCHAR* text) {
    return pView->MessageBox(CString(text), CString(kDeleteCaption), kConfirmStyle) == IDYES;
}

// Swaps the caret's question with its neighbour before (nStep -1) or after it (+1). A move
// records nothing, and the records of earlier actions name positions that it changed: they go.
void MoveCaretQuestion(CTolvaView* pView, int nStep) {
    CTolvaDoc* doc = pView->GetDocument();
    CEditPrint* sheet = pView->GetSheet();
    CEditSentence* part = CaretParagraph(pView->GetCaret().m_pNode);
    if (!doc || !sheet || !part) return;
    try {
        const int big = part->m_nBigIndex, small = part->m_nSmallIndex;
        const int other = (small > 0 ? small : big) + nStep;
        if (other < 1) return;
        if (small > 0) {
            if (nStep > 0 && !sheet->FindSmallQuestionPart(big, other, 0)) return;
            sheet->SwapSmallQuestions(big, small, other);
        } else {
            if (nStep > 0 && !sheet->FindBigQuestionPart(other, 0)) return;
            sheet->SwapBigQuestions(big, other);
        }
    } catch (...) {
        return;
    }
    doc->OnSheetReordered();
    doc->SetModifiedFlag(TRUE);
    pView->OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
}

void SetTextBoxSide(CTolvaView* pView, int nSide) {
    CTolvaDoc* doc = pView->GetDocument();
    CEditNode* box = CaretTextBox(pView->GetCaret().m_pNode);
    if (!doc || !box || box->m_FixedSize.m_second == nSide) return;
    box->m_FixedSize.m_second = nSide;
    doc->SetModifiedFlag(TRUE);
    pView->OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
}

// Field-size mode ends when the paragraph being sized went with a deletion.
void LeaveRemovedField(CTolvaView* pView, CEditPrint* pSheet) {
    if (!pView->m_pCurrentField || IsInSheet(pSheet, pView->m_pCurrentField)) return;
    pView->SetEditMode(VIEW_MODE_TEXT);
    pView->m_pCurrentField = nullptr;
    pView->m_FieldList.RemoveAll();
}

// Deletes the paragraphs of the caret's question after the confirmation and puts the caret
// where findPlace says, or on the nearest paragraph that is left.
void DeleteQuestion(CTolvaView* pView, CEditSentence* pPart, const WCHAR* question,
                    const std::function<BOOL(CEditCaret*, CEditUndoList*)>& remove,
                    const std::function<CEditNode*()>& findPlace) {
    CEditPrint* sheet = pView->GetSheet();
    const int index = pPart->GetIndexInParent();
    if (!AskToDelete(pView, question)) return;
    pView->RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            const QUESTION_INDEXES before = TakeQuestionIndexes(sheet);
            if (!remove(caret, group)) return FALSE;
            RecordQuestionIndexes(sheet, before, group);
            CEditNode* place = findPlace();
            if (!place) place = NearestSheetStop(sheet, index);
            caret->ClearAnchor();
            caret->m_pNode = place;
            RedoCaretTo(group, place);
            return TRUE;
        },
        EDIT_TAKE_FORMAT | EDIT_RELAYOUT_BY_HINT);
    LeaveRemovedField(pView, sheet);
}

} // namespace

// --- inserting questions ---

void CTolvaView::OnInsertBigQuestion() {
    CTolvaDoc* doc = GetDocument();
    CEditPrint* sheet = GetSheet();
    if (!doc || !sheet) return;
    if (!m_Caret.m_pNode) {
        // A sheet without a caret has no paragraph to stand in: the first question gives it one.
        // Nothing is recorded, since an undo would leave the caret nowhere.
        sheet->InsertBigQuestion(&m_Caret, nullptr);
        m_Caret.m_pNode = NearestSheetStop(sheet, 0);
        doc->SetModifiedFlag(TRUE);
        OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
        return;
    }
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            const QUESTION_INDEXES before = TakeQuestionIndexes(sheet);
            sheet->InsertBigQuestion(caret, group);
            RecordQuestionIndexes(sheet, before, group);
            return TRUE;
        },
        EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::OnInsertSmallQuestion() {
    CEditPrint* sheet = GetSheet();
    if (!sheet || !m_Caret.m_pNode) return;
    const int big = m_Caret.m_pNode->GetBigQuestionIndex();
    // Outside a question (a text box) there is no big question to add to.
    if (big < 1 || !sheet->FindBigQuestionPart(big, 0)) return;
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            const QUESTION_INDEXES before = TakeQuestionIndexes(sheet);
            sheet->InsertSmallQuestion(big, caret, group);
            RecordQuestionIndexes(sheet, before, group);
            return TRUE;
        },
        EDIT_RELAYOUT_BY_HINT);
}

// --- moving questions ---

void CTolvaView::OnMoveQuestionBefore() {
    MoveCaretQuestion(this, -1);
}

void CTolvaView::OnMoveQuestionAfter() {
    MoveCaretQuestion(this, +1);
}

// --- deleting questions ---

void CTolvaView::OnDeleteBigQuestion() {
    CEditPrint* sheet = GetSheet();
    CEditSentence* part = CaretParagraph(m_Caret.m_pNode);
    // The last big question stays.
    if (!sheet || !part || sheet->CountBigQuestions() <= 1) return;
    const int big = part->m_nBigIndex;
    DeleteQuestion(
        this, part, kDeleteBigQuestion,
        [=](CEditCaret* caret, CEditUndoList* group) {
            if (!sheet->DeleteBigQuestion(big, caret, group)) return FALSE;
            sheet->RenumberBigQuestions();
            return TRUE;
        },
        [=]() {
            // The question that followed, now numbered big, or the new last one.
            CEditNode* place = nullptr;
            for (int n = big; n >= 1 && !place; --n) place = FirstCaretStop(sheet->FindBigQuestionPart(n, 0));
            return place;
        });
}

void CTolvaView::OnDeleteSmallQuestion() {
    CEditPrint* sheet = GetSheet();
    CEditSentence* part = CaretParagraph(m_Caret.m_pNode);
    // Small question 0 would be the big question's own paragraphs.
    if (!sheet || !part || part->m_nSmallIndex < 1) return;
    const int big = part->m_nBigIndex, small = part->m_nSmallIndex, kind = part->m_nPartKind;
    DeleteQuestion(
        this, part, kDeleteSmallQuestion,
        [=](CEditCaret* caret, CEditUndoList* group) {
            if (!sheet->DeleteSmallQuestion(big, small, caret, group)) return FALSE;
            sheet->RenumberSmallQuestions(big);
            return TRUE;
        },
        [=]() {
            CEditNode* place = nullptr;
            if (sheet->CountSmallQuestions(big) > 0) {
                for (int n = small; n >= 1 && !place; --n)
                    place = FirstCaretStop(sheet->FindSmallQuestionPart(big, n, kind));
                for (int n = small; n >= 1 && !place; --n)
                    place = FirstCaretStop(sheet->FindSmallQuestionPart(big, n, 0));
            }
            if (!place) place = FirstCaretStop(sheet->FindBigQuestionPart(big, kind));
            // The big question may have no paragraph of that kind: then any of its own.
            if (!place) place = FirstCaretStop(sheet->FindBigQuestionPart(big, 0));
            return place;
        });
}

// --- text boxes ---

void CTolvaView::OnInsertTextBox() {
    CEditPrint* sheet = GetSheet();
    if (!sheet || !m_Caret.m_pNode) return;
    CEditSentence* text = sheet->FindBigQuestionPart(m_Caret.m_pNode->GetBigQuestionIndex(), 1);
    if (!text) return;
    CEditGai* box = new CEditGai;
    box->InitContent();
    InsertSheetBlock(box, text->GetIndexInParent(), TRUE);
}

void CTolvaView::OnDeleteField() {
    RemoveCaretBlock(CaretTextBox(m_Caret.m_pNode));
}

void CTolvaView::OnFieldLeft() {
    SetTextBoxSide(this, SIDE_LEFT);
}

void CTolvaView::OnFieldRight() {
    SetTextBoxSide(this, SIDE_RIGHT);
}

// --- field-size mode ---

void CTolvaView::OnFieldSize() {
    if (m_nEditMode == VIEW_MODE_FIELD) {
        m_nEditMode = VIEW_MODE_TEXT;
        m_pCurrentField = nullptr;
        m_FieldList.RemoveAll();
    } else {
        CEditNode* parent = m_Caret.m_pNode ? m_Caret.m_pNode->GetEditParent() : nullptr;
        if (NodeTypeOf(parent) != NodeCode::EditSentence) return;
        m_nEditMode = VIEW_MODE_FIELD;
        m_pCurrentField = parent;
        m_FieldList.RemoveAll();
        m_FieldList.AddTail(parent);
    }
    OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
}

// --- update handlers ---

void CTolvaView::OnUpdateInParagraph(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CaretParagraph(m_Caret.m_pNode) != nullptr);
}

void CTolvaView::OnUpdateDeleteBigQuestion(CCmdUI* pCmdUI) {
    CEditSentence* part = CaretParagraph(m_Caret.m_pNode);
    pCmdUI->Enable(part && part->m_nSmallIndex == 0);
}

void CTolvaView::OnUpdateDeleteSmallQuestion(CCmdUI* pCmdUI) {
    CEditSentence* part = CaretParagraph(m_Caret.m_pNode);
    pCmdUI->Enable(part && part->m_nSmallIndex > 0);
}

void CTolvaView::OnUpdateInTextBox(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CaretTextBox(m_Caret.m_pNode) != nullptr);
}

void CTolvaView::OnUpdateFieldSide(CCmdUI* pCmdUI) {
    OnUpdateInTextBox(pCmdUI);
    const BOOL left = pCmdUI->m_nID == ID_FIELD_LEFT;
    if (m_Mapper.m_bVertical)
        pCmdUI->SetText(CString(left ? u"上に" : u"下に"));
    else
        pCmdUI->SetText(CString(left ? u"左に" : u"右に"));
}

void CTolvaView::OnUpdateFieldSize(CCmdUI* pCmdUI) {
    CEditNode* parent = m_Caret.m_pNode ? m_Caret.m_pNode->GetEditParent() : nullptr;
    pCmdUI->Enable(NodeTypeOf(parent) == NodeCode::EditSentence);
}

// --- after a replay ---

void CTolvaView::RestoreQuestionIndexes(BOOL bUndo) {
    CTolvaDoc* doc = GetDocument();
    if (!doc) return;
    CUndoHistory& history = doc->GetHistory();
    ApplyQuestionIndexes(history.GetAt(bUndo ? history.GetPosition() - 1 : history.GetPosition()), bUndo);
}
