#include "sheet_editor/view/KuntenSession.h"

#include "gui/KuntenDialogSite.h"
#include "gui/KuntenTextCtrl.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "platform/afxwin/ControlBar.h"
#include "platform/afxwin/FrameWnd.h"
#include "platform/afxwin/WinApp.h"
#include "sheet_editor/view/KanbunIds.h"
#include "sheet_editor/view/TolvaView.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QWidget>

#include <cstdlib>

namespace {

// An unlocked copy of a block for the control, or null when the block cannot be copied.
CEditKan* EditableCopy(CEditKan* pBlock) {
    CEditKan* copy = new CEditKan;
    if (!pBlock || !pBlock->CopyTo(copy)) {
        delete copy;
        return nullptr;
    }
    copy->LockFrame(FALSE);
    return copy;
}

CControlBar* PaletteBarOf(CFrameWnd* pFrame) {
    return pFrame && pFrame->GetSafeHwnd() ? pFrame->GetControlBar(ID_VIEW_PALETTE_BAR) : nullptr;
}

} // namespace

CKuntenSession::CKuntenSession(CTolvaView* pView, CKuntenDialogSite* pDialog)
    : m_pView(pView), m_pDialog(pDialog) {}

CKuntenSession::~CKuntenSession() {
    delete m_pDialog;
}

CEditNode* CKuntenSession::MainCharOf(CEditKan* pBlock) {
    // A block of the sheet is locked: its characters are no caret stops, so the first child of
    // the main text counts, not its first stop.
    CEditNode* main = pBlock ? pBlock->GetPart1() : nullptr;
    CEditNode* first = main && main->GetChildCount() ? main->GetEditChild(0) : nullptr;
    return first && !(NodeTypeOf(first) & NodeBits::LineBreak) ? first : nullptr;
}

CEditKan* CKuntenSession::Neighbour(BOOL bNext) const {
    for (CQMXMLNode* n = bNext ? m_pCurrent->GetNextSibling() : m_pCurrent->GetPrevSibling(); n;
         n = bNext ? n->GetNextSibling() : n->GetPrevSibling())
        if (NodeTypeOf(n) == NodeCode::EditKan) return static_cast<CEditKan*>(n);
    return nullptr;
}

BOOL CKuntenSession::Run(CEditKan* pBlock) {
    CEditNode* mainChar = MainCharOf(pBlock);
    if (!m_pDialog || !m_pView || !mainChar || !pBlock->GetParent()) return FALSE;
    CKuntenTextCtrl* ctrl = m_pDialog->GetTextCtrl();
    CEditKan* copy = EditableCopy(pBlock);
    if (!ctrl || !copy) {
        delete copy;
        return FALSE;
    }
    m_pCurrent = pBlock;

    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CControlBar* bar = PaletteBarOf(frame);
    const BOOL barHidden = bar && bar->IsWindowVisible();
    if (barHidden) frame->ShowControlBar(bar, FALSE, FALSE);

    ctrl->SetMapper(m_pView->GetMapper());
    ctrl->SetCharSize(std::abs((int)mainChar->m_Layout.lf.lfHeight));
    ctrl->GetRoot().AppendChild(copy);
    ctrl->GetRoot().AppendChild(new CEditKanCR);

    // The frame takes no input while the dialog runs: the dialog is modal to the application.
    // (Disabling the frame window would disable the dialog with it, as its window is owned.)
    if (!m_pDialog->CreateOver(m_pView)) {
        if (barHidden) frame->ShowControlBar(bar, TRUE, FALSE);
        return FALSE;
    }
    m_pDialog->SyncOptionCombos(FALSE);
    ctrl->FindKunten();

    // The command's own loop: after every round of messages the dialog's result is read.
    QEventLoop loop;
    QMetaObject::Connection step;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        step = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [this, &loop]() {
            if (m_bInStep || m_bEnded) return;
            // A window that runs modally over the dialog (the font-size dialog) has its own turn.
            CWnd* dlg = m_pDialog->GetDialogWindow();
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && dlg && modal != dlg->GetWidget()) return;
            m_bInStep = TRUE;
            if (Step()) {
                m_bEnded = TRUE;
                loop.exit(0);
            }
            m_bInStep = FALSE;
        });
    if (!Step()) loop.exec();
    QObject::disconnect(step);
    Finish(barHidden);
    return TRUE;
}

BOOL CKuntenSession::Step() {
    CWnd* dlg = m_pDialog->GetDialogWindow();
    if (!dlg || !dlg->GetSafeHwnd()) return TRUE;
    CKuntenTextCtrl* ctrl = m_pDialog->GetTextCtrl();
    // A block that lost its main character ends the run.
    CEditNode* mainChar = MainCharOf(m_pCurrent);
    if (!mainChar || !m_pCurrent->GetParent()) return TRUE;
    ctrl->SetCharSize(std::abs((int)mainChar->m_Layout.lf.lfHeight));

    BOOL ended = FALSE;
    switch (m_pDialog->GetResultCode()) {
    case KUNTEN_RESULT_CLOSE:
        Commit(nullptr);
        ended = TRUE;
        break;
    case KUNTEN_RESULT_CANCEL:
        ended = TRUE;
        break;
    case KUNTEN_RESULT_PREV:
    case KUNTEN_RESULT_NEXT:
        if (CEditKan* next = Neighbour(m_pDialog->GetResultCode() == KUNTEN_RESULT_NEXT)) Commit(next);
        m_pDialog->SetResultCode(KUNTEN_RESULT_NONE);
        break;
    default:
        break;
    }
    CEditNode* follow = static_cast<CEditNode*>(m_pCurrent->GetNextSibling());
    m_pView->SetCaretNode(follow ? follow : m_pCurrent);
    if (ended) return TRUE;
    if (ctrl->TakePainted()) m_pView->OnUpdate(nullptr, 0, nullptr);
    return FALSE;
}

void CKuntenSession::Commit(CEditKan* pNeighbour) {
    CTolvaDoc* doc = m_pView->GetDocument();
    CKuntenTextCtrl* ctrl = m_pDialog->GetTextCtrl();
    CEditNode* container = m_pCurrent->GetEditParent();
    if (!doc || !container) return;
    CEditKan* replacement = nullptr;
    if (pNeighbour) {
        replacement = EditableCopy(pNeighbour);
        if (!replacement) return; // a neighbour that cannot be copied: stay on this block
    } else {
        replacement = new CEditKan;
        replacement->BuildFrame(FALSE);
    }
    // The control's history names the edited block's nodes: it goes before the block leaves.
    ctrl->ClearHistory();
    CEditKan* edited = m_pDialog->SetKanbun(replacement);
    if (!edited) return;
    CEditUndoList* group = new CEditUndoList;
    try {
        const int index = m_pCurrent->GetIndexInParent();
        group->AddIndexedRecord(UndoOp::RemovedAt, m_pCurrent, m_pCurrent, index, container, 0, nullptr);
        m_pCurrent->Detach();
        edited->LockFrame(TRUE);
        container->InsertChild(index, edited);
        CEditNode* caret = pNeighbour ? pNeighbour : static_cast<CEditNode*>(edited->GetNextSibling());
        group->AddIndexedRecord(UndoOp::InsertedAt, edited, caret, index, container, 0, nullptr);
    } catch (...) {
    }
    if (group->GetCount() > 0)
        doc->AddUndo(group);
    else
        delete group;
    m_pCurrent = pNeighbour ? pNeighbour : edited;
    if (pNeighbour) {
        if (CEditNode* mainChar = MainCharOf(pNeighbour))
            ctrl->SetCharSize(std::abs((int)mainChar->m_Layout.lf.lfHeight));
        ctrl->FindKunten();
        m_pDialog->SetResultCode(KUNTEN_RESULT_NONE);
    }
}

void CKuntenSession::Finish(BOOL bPaletteBarHidden) {
    CKuntenTextCtrl* ctrl = m_pDialog->GetTextCtrl();
    if (ctrl) ctrl->ClearHistory();
    m_pView->SetKuntenPaletteShown(m_pDialog->IsPaletteShown());
    if (CWnd* dlg = m_pDialog->GetDialogWindow())
        if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
    if (CTolvaDoc* doc = m_pView->GetDocument()) doc->SetModifiedFlag(TRUE);
    if (CEditNode* caret = m_pView->GetCaret().m_pNode) caret->SetSentenceDirty(TRUE);
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (bPaletteBarHidden)
        if (CControlBar* bar = PaletteBarOf(frame)) frame->ShowControlBar(bar, TRUE, FALSE);
    m_pView->OnUpdate(nullptr, 0, nullptr);
}
