#include "sheet_editor/document/NameFields.h"

#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"
#include "platform/afx/Archive.h"
#include "platform/afx/MemFile.h"

#include <memory>

namespace {

void Store(CEditKimeiran& field, CMemFile& image) {
    CArchive ar(&image, CArchive::store);
    field.Serialize(ar);
    ar.Close();
}

// A new name field loaded from the stored image.
std::unique_ptr<CEditKimeiran> LoadCopy(CMemFile& image) {
    std::unique_ptr<CEditKimeiran> copy(new CEditKimeiran);
    image.SeekToBegin();
    CArchive ar(&image, CArchive::load);
    copy->Serialize(ar);
    ar.Close();
    return copy;
}

// Takes every child of the parent out, the first one first (each from index 0), recording it.
void RemoveChildrenRecorded(CEditNode* parent, CEditNode* caret, int op, CEditUndoList* undo) {
    while (parent->GetChildCount() > 0) {
        CEditNode* child = parent->GetEditChild(0);
        undo->AddIndexedRecord(op, child, caret, 0, parent, 0, nullptr);
        child->Detach();
    }
}

void AppendRecorded(CEditNode* parent, std::unique_ptr<CEditNode> child, CEditNode* caret, int op, int value,
                    int data, CEditUndoList* undo) {
    undo->AddIndexedRecord(op, child.get(), caret, parent->GetChildCount(), parent, value,
                           (void*)(intptr_t)data);
    parent->AppendChild(child.release());
}

} // namespace

void PlaceNameFields(CEditPrint* pSheet, const std::vector<int>& placements, CEditNode* pCaretNode,
                     CEditUndoList* pUndo) {
    if (!pSheet || !pUndo) return;
    CEditNode& layer = pSheet->m_NameLayer;
    const int pages = (int)placements.size();
    auto placed = [&](int page) { return page >= 1 && page <= pages && placements[(size_t)page - 1]; };

    // The k-th field of the layer stands on the k-th page that carries one.
    std::vector<int> standsOn;
    for (int p = 1; p <= SHEET_PAGE_RECORDS && (int)standsOn.size() < layer.GetChildCount(); ++p)
        if (pSheet->GetPageNameField(p)) standsOn.push_back(p);
    standsOn.resize((size_t)layer.GetChildCount(), 0); // fields beyond them stand on no page

    CMemFile image;
    Store(pSheet->m_NameTemplate, image);

    for (int p = 1; p <= pages; ++p) pSheet->SetPageNameField(p, placed(p) ? 1 : 0);
    // Out from the last, each at its own index: undo puts them back in their order.
    for (int i = layer.GetChildCount() - 1; i >= 0; --i) {
        CEditNode* field = layer.GetEditChild(i);
        const int page = standsOn[(size_t)i];
        pUndo->AddIndexedRecord(UndoOp::NameFieldRemoved, field, pCaretNode, i, &layer, page,
                                (void*)(intptr_t)(placed(page) ? 1 : 0));
        field->Detach();
    }
    for (int p = 1; p <= pages; ++p) {
        if (!placed(p)) continue;
        AppendRecorded(&layer, LoadCopy(image), pCaretNode, UndoOp::NameFieldPlaced, p, 1, pUndo);
    }
}

void CopyEditedNameField(CEditPrint* pSheet, CEditKimeiran* pEdited, CEditNode* pCaretNode,
                         CEditUndoList* pUndo) {
    if (!pSheet || !pEdited || !pUndo) return;
    CMemFile image;
    Store(*pEdited, image);

    // The template's children are replaced, not reloaded in place, so undo gives the old ones back.
    std::unique_ptr<CEditKimeiran> source = LoadCopy(image);
    CEditKimeiran& tmpl = pSheet->m_NameTemplate;
    RemoveChildrenRecorded(&tmpl, pCaretNode, UndoOp::RemovedAt, pUndo);
    while (source->GetChildCount() > 0) {
        std::unique_ptr<CEditNode> child(source->GetEditChild(0));
        child->Detach();
        AppendRecorded(&tmpl, std::move(child), pCaretNode, UndoOp::InsertedAt, 0, 0, pUndo);
    }

    CEditNode& layer = pSheet->m_NameLayer;
    const int count = layer.GetChildCount();
    RemoveChildrenRecorded(&layer, pCaretNode, UndoOp::RemovedAt, pUndo);
    for (int i = 0; i < count; ++i)
        AppendRecorded(&layer, LoadCopy(image), pCaretNode, UndoOp::InsertedAt, 0, 0, pUndo);
}
