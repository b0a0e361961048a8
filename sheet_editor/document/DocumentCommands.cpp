// The document's commands: page setup, spacing, answer display, name field and field sizes.
#include "sheet_editor/document/TolvaDoc.h"

#include "model/core/Units.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/WinApp.h"
#include "sheet_editor/document/DocumentTexts.h"
#include "sheet_editor/document/NameFields.h"
#include "sheet_editor/shell/AnswerDisplayDlg.h"
#include "sheet_editor/shell/CharSpacingDlg.h"
#include "sheet_editor/shell/LineSpacingDlg.h"
#include "sheet_editor/shell/NameFieldDlg.h"
#include "sheet_editor/shell/PageSetupSheet.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The page as the sheet's pages show it: whole millimetres as seen on paper, a vertical sheet's
// paper turned a quarter.
void ToDialog(CEditPrint* sheet, CPageSetupSheet& dialog) {
    // The sheet holds 0.01 mm and the dialog whole millimetres: a paper width of 21000 is shown as
    // 210.
    SIZE paper = sheet->GetPageSize(nullptr);
    RECT m;
    sheet->GetMargins(&m);
    const int vertical = sheet->m_Layout.nVertical != 0 ? 1 : 0;
    if (vertical) {
        std::swap(paper.cx, paper.cy);
        // The margins turn with the paper. Sheet margins of left 1000, top 2000, right 3000 and
        // bottom 4000 are shown as left 40, top 10, right 20 and bottom 30.
        m = RECT{m.bottom, m.left, m.top, m.right}; // dialog left, top, right, bottom
    }
    CPageSizePage& size = dialog.m_SizePage;
    size.m_nVertical = vertical;
    size.m_nPaperWidth = paper.cx / 100;
    size.m_nPaperHeight = paper.cy / 100;
    // The dialog counts columns from 0, so a sheet of two columns is held as 1; DoPageSetup adds
    // the 1 again.
    size.m_nColumns = sheet->GetColumnCount() - 1;
    // The dialog works with twice the sheet's line spacing, and DoPageSetup halves what comes
    // back. The character spacing is passed as it is.
    size.m_nLineSpacing = sheet->m_LineSpacingAttr.m_spacing * 2;
    size.m_nCharSpacing = sheet->m_DecorationAttr.m_letterSpacing;
    CPageMarginPage& margins = dialog.m_MarginPage;
    margins.m_nLeft = (UINT)(m.left / 100);
    margins.m_nTop = (UINT)(m.top / 100);
    margins.m_nRight = (UINT)(m.right / 100);
    margins.m_nBottom = (UINT)(m.bottom / 100);
    dialog.m_FieldPage.m_nVertical = vertical;
    dialog.m_FieldPage.m_nPattern = sheet->m_nLayoutMode;
}

// The pages' paper back in the sheet's orientation, in 0.01 mm.
void FromDialog(const CPageSetupSheet& dialog, BOOL vertical, SIZE* paper, RECT* margins) {
    const CPageSizePage& size = dialog.m_SizePage;
    const CPageMarginPage& mm = dialog.m_MarginPage;
    *paper = SIZE{size.m_nPaperWidth * 100, size.m_nPaperHeight * 100};
    RECT m{(LONG)mm.m_nLeft * 100, (LONG)mm.m_nTop * 100, (LONG)mm.m_nRight * 100, (LONG)mm.m_nBottom * 100};
    // The exact inverse of the turn in ToDialog: the 40, 10, 20, 30 of a vertical sheet go back to
    // left 1000, top 2000, right 3000, bottom 4000. If one of the two changes, the other must
    // follow.
    if (vertical) {
        std::swap(paper->cx, paper->cy);
        m = RECT{m.top, m.right, m.bottom, m.left};
    }
    *margins = m;
}

// The spacing texts hold half points: a spacing taken back as it was shown keeps the value it
// was given, so that OK without a change changes nothing.
int KeptSpacing(int given, int taken) {
    // Puts the given value through the same rounding as the text. If 37 were shown as a text that
    // reads back as 35, a taken 35 would return the old 37, while a taken 40 is a real change and
    // is returned.
    int points = 0, fraction = 0;
    UnitsToHalfPoints(given, points, fraction);
    return taken == PointsToUnits(points, fraction) ? given : taken;
}

CEditSentence* AsParagraph(CQMXMLNode* n) {
    // Null for a null node and for a node of another kind.
    return dynamic_cast<CEditSentence*>(n);
}

int HiddenState(CEditSentence* part) {
    // A question may lack a part; it reads as 0 here, and SetHiddenState passes over it on the way
    // back.
    return part ? part->m_Layout.nHidden : 0;
}

void SetHiddenState(CEditSentence* part, int state) {
    if (part) part->m_Layout.nHidden = state;
}

// The answer-field, answer and explanation parts of a big (small 0) or small question.
std::array<CEditSentence*, 3> AnswerParts(CEditPrint* sheet, int big, int small) {
    // Kinds 2, 3 and 4 go to slots 0, 1 and 2, the order in which EditAnswerDisplay reads and
    // writes the row's fields. A part that is not found stays null in its slot.
    std::array<CEditSentence*, 3> parts{};
    for (int kind = 2; kind <= 4; ++kind)
        parts[(size_t)kind - 2] =
            small ? sheet->FindSmallQuestionPart(big, small, kind) : sheet->FindBigQuestionPart(big, kind);
    return parts;
}

} // namespace

void CTolvaDoc::PostCommandToMainWindow(UINT nID) {
    // Posted, not sent: the command runs from the message loop after the present handler has
    // returned.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, nID, 0);
}

int CTolvaDoc::AskUser(const WCHAR* text, const WCHAR* caption, UINT nType) {
    return AfxGetUiServices()->MessageBox(AfxGetMainWnd(), CString(text), CString(caption), nType);
}

int CTolvaDoc::AskToSaveChanges(const CString& name) {
    return AfxGetUiServices()->MessageBox(AfxGetMainWnd(), AfxFormatString1(AFX_IDP_ASK_TO_SAVE, name),
                                          CString(kAppCaption), MB_YESNOCANCEL | MB_ICONQUESTION);
}

INT_PTR CTolvaDoc::RunSaveDialog(CSaveDialogRequest& request) {
    CString filter;
    // Each filter adds a name and a pattern, and one more bar ends the list: two filters give
    // "A|*.a|B|*.b||".
    for (const auto& f : request.m_Filters) filter += f.first + "|" + f.second + "|";
    filter += "|";
    CFileDialog dialog(FALSE, request.m_strDefExt, request.m_strFileName, request.m_nFlags, filter,
                       AfxGetMainWnd());
    dialog.m_ofn.lpstrTitle = request.m_strTitle;
    // On anything but OK the request keeps its old path and filter index.
    if (dialog.DoModal() != IDOK) return IDCANCEL;
    request.m_strPath = dialog.GetPathName();
    // The index counts from 1, as the Windows file dialog does.
    request.m_nFilterIndex = (int)dialog.m_ofn.nFilterIndex;
    return IDOK;
}

// --- the commands of the menu ---

void CTolvaDoc::OnFilePageSetup() {
    DoPageSetup(0, nullptr);
}

void CTolvaDoc::OnColumns() {
    DoPageSetup(0, nullptr);
}

void CTolvaDoc::OnSeparateAnswers() {
    // The same dialog as the other page setup commands, opened at another page; OK takes back the
    // values of all its pages.
    DoPageSetup(2, nullptr);
}

void CTolvaDoc::OnAnswerDisplay() {
    EditAnswerDisplay(nullptr);
}

void CTolvaDoc::OnNameField() {
    EditNameField(nullptr);
}

void CTolvaDoc::OnUpdateSaveAsWord(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsWordPresent());
}

void CTolvaDoc::OnUpdateSaveAsIchitaro(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsIchitaroPresent());
}

// --- page setup ---

int CTolvaDoc::DoPageSetup(int nFirstPage, CWnd* pParent) {
    // Returns 2 when nothing was taken back, for want of a sheet or because the dialog ended
    // without a taking answer, and 1 otherwise.
    CEditPrint* sheet = m_pSheet;
    if (!sheet) return 2;
    try {
        CPageSetupSheet dialog(pParent, (UINT)nFirstPage);
        ToDialog(sheet, dialog);
        // The field page holds a plain pointer to this object, so it has to exist until DoModal
        // has returned.
        CPageFieldDocumentOf<CTolvaDoc> fieldDoc(this);
        dialog.m_FieldPage.m_pDoc = &fieldDoc;
        const INT_PTR result = dialog.DoModal();
        // A sheet that could not open (-1) takes nothing back either.
        if (result != IDOK && result != IDC_PAGE_PRINT && result != IDC_PAGE_PREVIEW) return 2;
        SIZE paper;
        RECT margins;
        // The orientation comes from the sheet, the same source ToDialog used, so both turns
        // agree.
        FromDialog(dialog, sheet->m_Layout.nVertical, &paper, &margins);
        const int columns = dialog.m_SizePage.m_nColumns + 1;
        if (columns != sheet->GetColumnCount()) {
            // The user is asked only when a table would not fit the new column count, and No is
            // the default button. Declining keeps the old columns, while the other settings below
            // are still applied.
            if (!sheet->HasOverflowingTable(columns) ||
                AskUser(kOverflowingTable, kOverflowCaption, MB_YESNO | MB_DEFBUTTON2) == IDYES)
                sheet->m_PageSize.m_columns = columns;
        }
        sheet->SetMargins(margins);
        sheet->SetPageSize(paper);
        const int line = sheet->m_LineSpacingAttr.m_spacing, chars = sheet->m_DecorationAttr.m_letterSpacing;
        // Compared in the dialog's doubled unit and then halved: a spacing of 10 is shown as 20,
        // and 20 taken back gives 10 again.
        sheet->m_LineSpacingAttr.m_spacing = KeptSpacing(line * 2, dialog.m_SizePage.m_nLineSpacing) / 2;
        sheet->m_DecorationAttr.m_letterSpacing = KeptSpacing(chars, dialog.m_SizePage.m_nCharSpacing);
        const int mode = dialog.m_FieldPage.m_nPattern;
        // Questions are arranged anew only for a changed mode, so confirming the dialog unchanged
        // leaves their order alone.
        if (mode != sheet->m_nLayoutMode) {
            sheet->InsertQuestions(mode, 1);
            OnSheetReordered();
        }
        // Marked before the print or preview command is posted, so that command meets the sheet
        // with its new settings.
        MarkSheetChanged(HINT_PAGE_SETUP);
        if (result == IDC_PAGE_PRINT) PostCommandToMainWindow(ID_FILE_PRINT);
        if (result == IDC_PAGE_PREVIEW) PostCommandToMainWindow(ID_FILE_PRINT_PREVIEW);
    } catch (...) {
    }
    return 1;
}

// --- spacing ---

void CTolvaDoc::OnCharSpacing() {
    if (!m_pSheet) return;
    try {
        CCharSpacingDlg dialog;
        dialog.m_nSpacing = m_pSheet->m_DecorationAttr.m_letterSpacing;
        if (dialog.DoModal() != IDOK) return;
        // The sheet still holds the value the dialog was opened with, which lets KeptSpacing tell
        // an untouched field from a changed one.
        m_pSheet->m_DecorationAttr.m_letterSpacing =
            KeptSpacing(m_pSheet->m_DecorationAttr.m_letterSpacing, dialog.m_nSpacing);
        MarkSheetChanged(HINT_RELAYOUT);
    } catch (...) {
    }
}

void CTolvaDoc::OnLineSpacing() {
    if (!m_pSheet) return;
    try {
        CLineSpacingDlg dialog;
        // Doubled for the dialog and halved after KeptSpacing, as in the page setup.
        dialog.m_nSpacing = m_pSheet->m_LineSpacingAttr.m_spacing * 2;
        if (dialog.DoModal() != IDOK) return;
        m_pSheet->m_LineSpacingAttr.m_spacing =
            KeptSpacing(m_pSheet->m_LineSpacingAttr.m_spacing * 2, dialog.m_nSpacing) / 2;
        MarkSheetChanged(HINT_RELAYOUT);
    } catch (...) {
    }
}

// Needs a sheet: the callers test m_pSheet first. The layout is marked dirty before the views are
// told, so a view that reacts at once already finds it so.
void CTolvaDoc::MarkSheetChanged(LPARAM lHint) {
    m_pSheet->SetLayoutDirty(TRUE);
    SetModifiedFlag();
    UpdateAllViews(nullptr, lHint);
}

// --- answer display ---

void CTolvaDoc::EditAnswerDisplay(CWnd* pParent) {
    CEditPrint* sheet = m_pSheet;
    try {
        if (!sheet) return;
        std::vector<AnswerDisplayRow> rows;
        const int bigCount = sheet->CountBigQuestions();
        for (int big = 1; big <= bigCount; ++big) {
            const int smallCount = sheet->CountSmallQuestions(big);
            // Small question 0 stands for the big question itself. Two big questions with 3 and 0
            // small ones give 4 + 1 = 5 rows.
            for (int small = 0; small <= smallCount; ++small) {
                auto parts = AnswerParts(sheet, big, small);
                rows.push_back(AnswerDisplayRow{big, small, HiddenState(parts[0]), HiddenState(parts[1]),
                                                HiddenState(parts[2])});
            }
        }
        // Kept from before the dialog, because the relayout below may lower the sheet's own count.
        const int pages = sheet->m_nPageCount;
        CAnswerDisplayDlg dialog(pParent);
        dialog.SetQuestionRows(rows.data(), (int)rows.size());
        if (dialog.DoModal() == IDOK) {
            dialog.GetQuestionRows(rows.data(), (int)rows.size()); // FALSE on a sheet without questions
            for (const AnswerDisplayRow& row : rows) {
                // The parts are found again by their numbers, since a row carries no pointers to
                // them.
                auto parts = AnswerParts(sheet, row.big, row.small);
                SetHiddenState(parts[0], row.field);
                SetHiddenState(parts[1], row.answer);
                SetHiddenState(parts[2], row.explanation);
            }
            sheet->SetLayoutDirty(TRUE);
            SetModifiedFlag();
            // The layout runs at once, not just by a hint, because the loop below needs the new
            // page count.
            if (ITolvaDocView* view = GetFirstDocView()) view->RelayoutSheet();
            // Pages that went take their name fields with them. Earlier records may still name
            // those fields, so the history keeps them until it is cleared.
            for (int page = pages; page > sheet->m_nPageCount && page >= 1; --page) {
                // From 5 pages down to 3 the loop visits pages 5 and 4. A page without a name
                // field must be skipped, or the field of another page would be taken off.
                if (!sheet->GetPageNameField(page)) continue;
                sheet->SetPageNameField(page, 0);
                // Going from the last page down matches taking the last child each time; this
                // relies on the layer holding its fields in page order.
                if (CQMXMLNode* last = sheet->m_NameLayer.GetLastChild()) {
                    last->Detach();
                    AddRemovedNode(last);
                }
            }
        }
    } catch (...) {
    }
    // Reached after Cancel as well as after OK; a missing sheet has returned earlier.
    UpdateAllViews(nullptr, HINT_RELAYOUT);
}

// --- name field ---

void CTolvaDoc::EditNameField(CWnd* pParent) {
    CEditPrint* sheet = m_pSheet;
    ITolvaDocView* view = GetFirstDocView();
    if (!view || !sheet) return;
    try {
        // At least one page is offered, even when the count is 0, and never more than MAX_PAGES,
        // the limit of the preview.
        const int pages = std::min(std::max(sheet->m_nPageCount, 1), (int)CNameFieldPreview::MAX_PAGES);
        CNameFieldDlg dialog(pParent);
        CNameFieldPreview& grid = dialog.m_Preview;
        grid.m_nPageCount = pages;
        for (int p = 1; p <= pages; ++p) grid.m_nFlags[p - 1] = sheet->GetPageNameField(p) ? 1 : 0;
        if (dialog.DoModal() != IDOK) return;
        // Element 0 belongs to page 1, as in the loop that filled the flags.
        const std::vector<int> placements(grid.m_nFlags, grid.m_nFlags + pages);
        std::unique_ptr<CEditUndoList> action(new CEditUndoList);
        PlaceNameFields(sheet, placements, view->GetCaretNode(), action.get());
        // The list passes to the document only when it holds a record. An empty one is freed by
        // its pointer, so no undo step appears that would do nothing.
        if (action->GetCount() > 0) AddUndo(action.release());
        MarkSheetChanged(HINT_RELAYOUT);
    } catch (...) {
    }
}

// --- answer field sizes ---

void CTolvaDoc::ResetFieldSizes() {
    CEditPrint* sheet = m_pSheet;
    if (!sheet) return;
    try {
        std::unique_ptr<CEditUndoList> action(new CEditUndoList);
        for (CQMXMLNode* child : sheet->GetChildren()) {
            CEditSentence* part = AsParagraph(child);
            // Passes over children that are not paragraphs and those whose size is already 0, so
            // the undo list holds real changes only.
            if (!part || part->m_FixedSize.m_first == 0) continue;
            // Recorded ahead of the assignment below, while the part still has its old size. For a
            // size of 500 the record holds 500 and 0.
            action->AddValueRecord(UndoOp::FixedSize, part, part->m_FixedSize.m_first, 0);
            part->m_FixedSize.m_first = 0;
        }
        // With no size to reset, the document is not marked as modified and its views are left
        // alone.
        if (action->GetCount() == 0) return;
        AddUndo(action.release());
        MarkSheetChanged(HINT_RELAYOUT);
    } catch (...) {
    }
}
