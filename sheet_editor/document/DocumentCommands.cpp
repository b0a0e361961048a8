// The document's commands: page setup, spacing, answer display, name field and field sizes.
#include "sheet_editor/document/TolvaDoc.h"

#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/WinApp.h"
#include "sheet_editor/document/DialogStandIn.h"
#include "sheet_editor/document/DocumentTexts.h"
#include "sheet_editor/document/NameFields.h"

#include <array>
#include <memory>

namespace {

// The page as the dialog shows it: a vertical sheet's paper turned a quarter.
CPageSetupValues ToDialog(CEditPrint* sheet) {
    SIZE paper = sheet->GetPageSize(nullptr);
    RECT m;
    sheet->GetMargins(&m);
    CPageSetupValues v;
    const bool vertical = sheet->m_Layout.nVertical != 0;
    if (vertical) {
        std::swap(paper.cx, paper.cy);
        m = RECT{m.bottom, m.left, m.top, m.right}; // dialog left, top, right, bottom
    }
    v.nPaperWidth = paper.cx / 100;
    v.nPaperHeight = paper.cy / 100;
    v.nMarginLeft = m.left / 100;
    v.nMarginTop = m.top / 100;
    v.nMarginRight = m.right / 100;
    v.nMarginBottom = m.bottom / 100;
    v.bVertical = vertical ? 1 : 0;
    v.nColumnIndex = sheet->GetColumnCount() - 1;
    v.nLineSpacing = sheet->m_LineSpacingAttr.m_spacing * 2;
    v.nCharSpacing = sheet->m_DecorationAttr.m_letterSpacing;
    v.nLayoutMode = sheet->m_nLayoutMode;
    return v;
}

// The dialog's paper back in the sheet's orientation, in 0.01 mm.
void FromDialog(const CPageSetupValues& v, BOOL vertical, SIZE* paper, RECT* margins) {
    *paper = SIZE{v.nPaperWidth * 100, v.nPaperHeight * 100};
    RECT m{v.nMarginLeft * 100, v.nMarginTop * 100, v.nMarginRight * 100, v.nMarginBottom * 100};
    if (vertical) {
        std::swap(paper->cx, paper->cy);
        m = RECT{m.top, m.right, m.bottom, m.left};
    }
    *margins = m;
}

CEditSentence* AsParagraph(CQMXMLNode* n) {
    return dynamic_cast<CEditSentence*>(n);
}

int HiddenState(CEditSentence* part) {
    return part ? part->m_Layout.nHidden : 0;
}

void SetHiddenState(CEditSentence* part, int state) {
    if (part) part->m_Layout.nHidden = state;
}

// The answer-field, answer and explanation parts of a big (small 0) or small question.
std::array<CEditSentence*, 3> AnswerParts(CEditPrint* sheet, int big, int small) {
    std::array<CEditSentence*, 3> parts{};
    for (int kind = 2; kind <= 4; ++kind)
        parts[(size_t)kind - 2] =
            small ? sheet->FindSmallQuestionPart(big, small, kind) : sheet->FindBigQuestionPart(big, kind);
    return parts;
}

} // namespace

void CTolvaDoc::PostCommandToMainWindow(UINT nID) {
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
    for (const auto& f : request.m_Filters) filter += f.first + "|" + f.second + "|";
    filter += "|";
    CFileDialog dialog(FALSE, request.m_strDefExt, request.m_strFileName, request.m_nFlags, filter,
                       AfxGetMainWnd());
    dialog.m_ofn.lpstrTitle = request.m_strTitle;
    if (dialog.DoModal() != IDOK) return IDCANCEL;
    request.m_strPath = dialog.GetPathName();
    request.m_nFilterIndex = (int)dialog.m_ofn.nFilterIndex;
    return IDOK;
}

// The shell's dialogs are not part of the program yet: stand-ins carry their values.
INT_PTR CTolvaDoc::RunPageSetupSheet(int nFirstPage, CWnd* pParent, CPageSetupValues& values) {
    values.nFirstPage = nFirstPage;
    CDialogStandIn<CPageSetupValues> sheet(0, "CPageSetupSheet", u"ページ設定", values, pParent);
    return sheet.DoModal();
}

INT_PTR CTolvaDoc::RunCharSpacingDlg(int& spacing) {
    CDialogStandIn<int> dialog(321, "CCharSpacingDlg", u"文字間", spacing, nullptr);
    return dialog.DoModal();
}

INT_PTR CTolvaDoc::RunLineSpacingDlg(int& spacing) {
    CDialogStandIn<int> dialog(320, "CLineSpacingDlg", u"行間", spacing, nullptr);
    return dialog.DoModal();
}

INT_PTR CTolvaDoc::RunAnswerDisplayDlg(CWnd* pParent, std::vector<AnswerDisplayRow>& rows) {
    CDialogStandIn<std::vector<AnswerDisplayRow>> dialog(318, "CAnswerDisplayDlg",
                                                         u"解答・解説　の表示・非表示", rows, pParent);
    return dialog.DoModal();
}

INT_PTR CTolvaDoc::RunNameFieldDlg(CWnd* pParent, std::vector<int>& placements) {
    CDialogStandIn<std::vector<int>> dialog(338, "CNameFieldDlg", u"記名欄", placements, pParent);
    return dialog.DoModal();
}

// --- the commands of the menu ---

void CTolvaDoc::OnFilePageSetup() {
    DoPageSetup(0, nullptr);
}

void CTolvaDoc::OnColumns() {
    DoPageSetup(0, nullptr);
}

void CTolvaDoc::OnSeparateAnswers() {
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
    CEditPrint* sheet = m_pSheet;
    if (!sheet) return 2;
    try {
        CPageSetupValues values = ToDialog(sheet);
        const INT_PTR result = RunPageSetupSheet(nFirstPage, pParent, values);
        if (result == IDCANCEL) return 2;
        SIZE paper;
        RECT margins;
        FromDialog(values, sheet->m_Layout.nVertical, &paper, &margins);
        const int columns = values.nColumnIndex + 1;
        if (columns != sheet->GetColumnCount()) {
            if (!sheet->HasOverflowingTable(columns) ||
                AskUser(kOverflowingTable, kOverflowCaption, MB_YESNO | MB_DEFBUTTON2) == IDYES)
                sheet->m_PageSize.m_columns = columns;
        }
        sheet->SetMargins(margins);
        sheet->SetPageSize(paper);
        sheet->m_LineSpacingAttr.m_spacing = values.nLineSpacing / 2;
        sheet->m_DecorationAttr.m_letterSpacing = values.nCharSpacing;
        if (values.nLayoutMode != sheet->m_nLayoutMode) {
            sheet->InsertQuestions(values.nLayoutMode, 1);
            OnSheetReordered();
        }
        sheet->SetLayoutDirty(TRUE);
        SetModifiedFlag();
        UpdateAllViews(nullptr, HINT_PAGE_SETUP);
        if (result == IDC_PAGE_SETUP_PRINT) PostCommandToMainWindow(ID_FILE_PRINT);
        if (result == IDC_PAGE_SETUP_PREVIEW) PostCommandToMainWindow(ID_FILE_PRINT_PREVIEW);
    } catch (...) {
    }
    return 1;
}

// --- spacing ---

void CTolvaDoc::OnCharSpacing() {
    if (!m_pSheet) return;
    int spacing = m_pSheet->m_DecorationAttr.m_letterSpacing;
    if (RunCharSpacingDlg(spacing) != IDOK) return;
    m_pSheet->m_DecorationAttr.m_letterSpacing = spacing;
    m_pSheet->SetLayoutDirty(TRUE);
    SetModifiedFlag();
    UpdateAllViews(nullptr, HINT_RELAYOUT);
}

void CTolvaDoc::OnLineSpacing() {
    if (!m_pSheet) return;
    int spacing = m_pSheet->m_LineSpacingAttr.m_spacing * 2;
    if (RunLineSpacingDlg(spacing) != IDOK) return;
    m_pSheet->m_LineSpacingAttr.m_spacing = spacing / 2;
    m_pSheet->SetLayoutDirty(TRUE);
    SetModifiedFlag();
    UpdateAllViews(nullptr, HINT_RELAYOUT);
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
            for (int small = 0; small <= smallCount; ++small) {
                auto parts = AnswerParts(sheet, big, small);
                rows.push_back(AnswerDisplayRow{big, small, HiddenState(parts[0]), HiddenState(parts[1]),
                                                HiddenState(parts[2])});
            }
        }
        const int pages = sheet->m_nPageCount;
        if (RunAnswerDisplayDlg(pParent, rows) == IDOK) {
            for (const AnswerDisplayRow& row : rows) {
                auto parts = AnswerParts(sheet, row.big, row.small);
                SetHiddenState(parts[0], row.field);
                SetHiddenState(parts[1], row.answer);
                SetHiddenState(parts[2], row.explanation);
            }
            sheet->SetLayoutDirty(TRUE);
            SetModifiedFlag();
            if (ITolvaDocView* view = GetFirstDocView()) view->RelayoutSheet();
            // Pages that went take their name fields with them. Earlier records may still name
            // those fields, so the history keeps them until it is cleared.
            for (int page = pages; page > sheet->m_nPageCount && page >= 1; --page) {
                if (!sheet->GetPageNameField(page)) continue;
                sheet->SetPageNameField(page, 0);
                if (CQMXMLNode* last = sheet->m_NameLayer.GetLastChild()) {
                    last->Detach();
                    AddRemovedNode(last);
                }
            }
        }
    } catch (...) {
    }
    UpdateAllViews(nullptr, HINT_RELAYOUT);
}

// --- name field ---

void CTolvaDoc::EditNameField(CWnd* pParent) {
    CEditPrint* sheet = m_pSheet;
    ITolvaDocView* view = GetFirstDocView();
    if (!view || !sheet) return;
    try {
        const int pages = sheet->m_nPageCount < 1 ? 1 : sheet->m_nPageCount;
        std::vector<int> placements((size_t)pages);
        for (int p = 1; p <= pages; ++p) placements[(size_t)p - 1] = sheet->GetPageNameField(p) ? 1 : 0;
        if (RunNameFieldDlg(pParent, placements) != IDOK) return;
        std::unique_ptr<CEditUndoList> action(new CEditUndoList);
        PlaceNameFields(sheet, placements, view->GetCaretNode(), action.get());
        if (action->GetCount() > 0) AddUndo(action.release());
        sheet->SetLayoutDirty(TRUE);
        SetModifiedFlag();
        UpdateAllViews(nullptr, HINT_RELAYOUT);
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
            if (!part || part->m_FixedSize.m_first == 0) continue;
            action->AddValueRecord(UndoOp::FixedSize, part, part->m_FixedSize.m_first, 0);
            part->m_FixedSize.m_first = 0;
        }
        if (action->GetCount() == 0) return;
        AddUndo(action.release());
        sheet->SetLayoutDirty(TRUE);
        SetModifiedFlag();
        UpdateAllViews(nullptr, HINT_RELAYOUT);
    } catch (...) {
    }
}
