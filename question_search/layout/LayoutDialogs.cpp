/*
 * Runs the two modal layout sheets on behalf of the print-format code and carries values in and
 * out of them. Both methods take the same path: fill the sheet from the caller's data, add its
 * pages, show it, and copy the result back once it closes with OK. On any other result they return
 * false before the first write, so the caller's data stays as it was.
 */
#include "question_search/layout/LayoutDialogs.h"

#include "platform/afxwin/Dialog.h"
#include "question_search/layout/FieldConfigSheet.h"
#include "question_search/layout/PageConfigSheet.h"

QmpLayoutDialogs* QmpLayoutDialogs::Instance() {
    static QmpLayoutDialogs dialogs;
    return &dialogs;
}

bool QmpLayoutDialogs::RunPageSetup(CWnd* pOwner, QmpPageSettings* pSettings) {
    QmpPageSettings& s = *pSettings;
    // The sheet is a local that holds its pages as members, so the values must be fetched before
    // this function returns.
    CPropSheetPageConfig sheet(pOwner);
    sheet.SetPageFormat(PageFormatValues{s[kSetPaper], s[kSetOrientation], s[kSetColumns], s[kSetLineSpacing],
                                         s[kSetLetterSpacing]});
    sheet.SetMargins(
        PageMarginValues{s[kSetMarginTop], s[kSetMarginBottom], s[kSetMarginLeft], s[kSetMarginRight]});
    sheet.AddPages();
    if (sheet.DoModal() != IDOK) return false;
    PageFormatValues f{};
    PageMarginValues m{};
    sheet.GetPageFormat(&f);
    sheet.GetMargins(&m);
    s[kSetPaper] = f.nPaper;
    s[kSetOrientation] = f.nOrientation;
    s[kSetColumns] = f.nColumns;
    s[kSetLineSpacing] = f.nLineSpacing;
    s[kSetLetterSpacing] = f.nLetterSpacing;
    s[kSetMarginTop] = m.nTop;
    s[kSetMarginBottom] = m.nBottom;
    s[kSetMarginLeft] = m.nLeft;
    s[kSetMarginRight] = m.nRight;
    return true;
}

bool QmpLayoutDialogs::RunLayout(CWnd* pOwner, bool bResearch, bool bPlacement, int* pFieldSequence,
                                 std::vector<QmpQuestionLayout>* pLayouts,
                                 std::vector<QmpBigQuestionRecord>* pBigQuestions) {
    // The pointers are dereferenced unchecked, so all three must be valid.
    CPropSheetFieldConfig sheet(pOwner, bResearch ? TRUE : FALSE);
    sheet.SetShowLayoutPage(bPlacement ? TRUE : FALSE);
    sheet.SetFieldSequence(*pFieldSequence);
    sheet.SetQuestionLayouts(pLayouts->data(), (int)pLayouts->size());
    sheet.SetBigQuestionRecords(pBigQuestions->data(), (int)pBigQuestions->size());
    sheet.AddPages();
    if (sheet.DoModal() != IDOK) return false;
    *pFieldSequence = sheet.GetFieldSequence();
    // Results go over the existing elements; neither vector is resized here.
    sheet.GetQuestionLayouts(pLayouts->data());
    sheet.GetBigQuestionRecords(pBigQuestions->data());
    return true;
}
