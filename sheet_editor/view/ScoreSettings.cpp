/*
 * Moves score records between the sheet's question paragraphs and a flat list of rows.
 * ReadScoreRows walks the big questions from 1 up and, under each, its small ones; WriteScoreRows
 * repeats that walk and pairs rows with questions by position alone, so no question may be added,
 * removed or reordered between the two calls. Each record written is then copied into the
 * paragraph's mark by PlaceScoreMark.
 */
#include "sheet_editor/view/ScoreSettings.h"

#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"

#include <memory>

namespace {

const WCHAR kRoundFence[] = u"（";
const WCHAR kSquareFence[] = u"［";

// The paragraph's score mark (the first among its descendants), made at the end of its first
// line when it has none; the mark takes the paragraph's record and shows as the record says.
void PlaceScoreMark(CEditSentence* pPart) {
    auto* mark = static_cast<CEditHaiten*>(pPart->FindDescendant((int)NodeCode::EditHaiten));
    if (!mark) {
        std::unique_ptr<CEditHaiten> made(new CEditHaiten);
        if (CEditNode* brk = pPart->GetFirstLineBreak())
            pPart->InsertChild(pPart->IndexOfChild(brk), made.get());
        else
            pPart->AppendChild(made.get());
        // The tree holds the mark from here on, so the pointer lets go of it; until then it frees
        // the node if an insertion throws.
        mark = made.release();
    }
    mark->m_Haiten.Copy(pPart->m_Haiten);
    // As a load shows it: a mark set visible shows at once, not only after the next reload.
    const bool shown = mark->m_Haiten.m_visibility != 0;
    mark->m_Layout.nHidden = shown ? 0 : 2;
    mark->m_Layout.bCaretStop = shown ? 1 : 0;
    mark->m_Layout.bRelayout = 1;
}

} // namespace

BOOL ReadScoreRows(CEditPrint* pSheet, SCORE_DIALOG_VALUES* pValues) {
    pValues->rows.clear();
    pValues->nBracket = pValues->nVisibility = 0;
    const int bigCount = pSheet->CountBigQuestions();
    for (int i = 1; i <= bigCount; ++i) {
        CEditSentence* big = pSheet->FindBigQuestionPart(i, 0);
        if (!big) return FALSE;
        const CHaitenAttr& b = big->m_Haiten;
        const int n = pSheet->CountSmallQuestions(i);
        ScoreRow row{};
        row.big = i;
        row.type = b.m_type;
        row.visibility = b.m_visibility;
        // A stored value below 1 counts as unset. With 4 small questions the defaults are a unit
        // of 10 / 4 = 2, a count of 4 and a total of 10, so unit times count need not give the
        // total.
        row.unit = b.m_p1 >= 1 ? b.m_p1 : (n > 0 ? 10 / n : 10);
        row.count = b.m_p2 >= 1 ? b.m_p2 : (n > 0 ? n : 1);
        row.total = b.m_p3 >= 1 ? b.m_p3 : 10;
        row.children = n;
        pValues->rows.push_back(row);
        if (b.m_fence == CStringW(kSquareFence)) pValues->nBracket = 1;
        if (b.m_visibility) pValues->nVisibility = 1;
        for (int j = 1; j <= n; ++j) {
            CEditSentence* part = pSheet->FindSmallQuestionPart(i, j, 0);
            if (!part) return FALSE;
            const CHaitenAttr& s = part->m_Haiten;
            ScoreRow small{};
            small.big = i;
            small.small = j;
            small.type = s.m_type;
            small.visibility = s.m_visibility;
            small.count = 1;
            // The loop runs only with n of 1 or more, so the division is defined. It shares out
            // the stored total, not the default put in the row: 10 over 3 small questions gives 3
            // each.
            small.total = s.m_p3 >= 1 ? s.m_p3 : b.m_p3 / n;
            pValues->rows.push_back(small);
        }
    }
    return TRUE;
}

void WriteScoreRows(CEditPrint* pSheet, const std::vector<ScoreRow>& rows, int nBracket) {
    const CStringW fence(nBracket == 1 ? kSquareFence : kRoundFence);
    const int bigCount = pSheet->CountBigQuestions();
    size_t k = 0;
    for (int i = 1; i <= bigCount && k < rows.size(); ++i) {
        CEditSentence* big = pSheet->FindBigQuestionPart(i, 0);
        // A missing paragraph ends the writing here; the questions before it keep their new
        // records.
        if (!big) return;
        const ScoreRow& row = rows[k++];
        CHaitenAttr& b = big->m_Haiten;
        b.m_type = row.type;
        b.m_fence = fence;
        b.m_second = 0;
        b.m_visibility = row.visibility;
        b.m_p1 = row.unit;
        b.m_p2 = row.count;
        b.m_p3 = row.total;
        PlaceScoreMark(big);
        const int n = pSheet->CountSmallQuestions(i);
        for (int j = 1; j <= n && k < rows.size(); ++j) {
            CEditSentence* part = pSheet->FindSmallQuestionPart(i, j, 0);
            if (!part) return;
            const ScoreRow& small = rows[k++];
            CHaitenAttr& s = part->m_Haiten;
            s.m_type = small.type;
            s.m_fence = fence;
            s.m_second = j;
            // Only a small question of type 4 shows a score of its own.
            s.m_visibility = small.type == 4 ? small.visibility : 0;
            s.m_p2 = 1;
            // The big question's total was written just above, so this tests the new one: below 1
            // it clears the scores of its small questions too.
            s.m_p1 = s.m_p3 = b.m_p3 < 1 ? 0 : small.total;
            PlaceScoreMark(part);
        }
    }
}
