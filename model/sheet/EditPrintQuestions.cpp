// Question structure of the sheet: the tags of the parts, the layout modes and every operation
// that inserts, deletes, moves, renumbers or rearranges question parts.
#include "model/edit/EditUndo.h"
#include "model/draw/Caret.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"

#include <algorithm>
#include <unordered_map>

namespace {

CEditSentence* AsPart(CEditNode* p) {
    return p && NodeTypeOf(p) == NodeCode::EditSentence ? static_cast<CEditSentence*>(p) : nullptr;
}

// The part kinds each group of a layout mode keeps together, in group order.
std::vector<std::vector<int>> GroupsOf(int mode) {
    switch (mode) {
    case 1:
        return {{1}, {2}, {3}, {4}};
    case 2:
        return {{1}, {2}, {3, 4}};
    case 3:
        return {{1}, {2, 3, 4}};
    default:
        return {{1, 2, 3, 4}};
    }
}

bool HasKind(const std::vector<int>& kinds, int kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

// Counts text parts rather than taking the highest number. A part fresh from InsertBigQuestion,
// still tagged 0, is therefore counted, and RenumberBigQuestions does not stop early on the first
// question of a sheet.
int CEditPrint::CountBigQuestions() {
    int n = 0;
    for (int i = 0; i < GetChildCount(); ++i)
        if (CEditSentence* s = AsPart(GetEditChild(i)))
            if (s->m_nSmallIndex == 0 && s->m_nPartKind == 1) ++n;
    return n;
}

// Small texts count only if the big question has a text of its own; otherwise the result is 0
// however many there are.
int CEditPrint::CountSmallQuestions(int big) {
    bool hasText = false;
    int n = 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditSentence* s = AsPart(GetEditChild(i));
        if (!s || s->m_nBigIndex != big || s->m_nPartKind != 1) continue;
        if (s->m_nSmallIndex == 0)
            hasText = true;
        else
            ++n;
    }
    return hasText ? n : 0;
}

CEditSentence* CEditPrint::FindBigQuestionPart(int big, int kind) {
    return FindSmallQuestionPart(big, 0, kind);
}

// Kind 0 accepts any kind, giving the question's first part in document order.
CEditSentence* CEditPrint::FindSmallQuestionPart(int big, int small, int kind) {
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditSentence* s = AsPart(GetEditChild(i));
        if (s && s->m_nBigIndex == big && s->m_nSmallIndex == small && (kind == 0 || s->m_nPartKind == kind))
            return s;
    }
    return nullptr;
}

int CEditPrint::CollectQuestionParts(CEditSentence* pPart, std::vector<CEditNode*>& list) {
    list.clear();
    if (!pPart) return 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditSentence* s = AsPart(GetEditChild(i));
        if (s && s->m_nBigIndex == pPart->m_nBigIndex && s->m_nSmallIndex == pPart->m_nSmallIndex)
            list.push_back(s);
    }
    return (int)list.size();
}

// --- rearrangement ---

void CEditPrint::ArrangeQuestionParts(int mode) {
    // Sorts the children into lists by kind, empties the sheet, settles which answer parts show,
    // then appends the lists in the order the mode asks for. Visibility has to be final before the
    // appending, because the automatic breaks depend on it.
    try {
        std::vector<CEditNode*> texts, fields, answers, notes, breaks;
        const int n = GetChildCount();
        for (int i = 0; i < n; ++i) {
            CEditNode* c = GetEditChild(i);
            CEditSentence* s = AsPart(c);
            // For kinds 2 to 4 hideEmpty decides again below, so this lasts for the other
            // paragraphs, such as question texts.
            if (s && mode == 0) s->m_Layout.nHidden = 0;
            if (s && s->m_nPartKind == 2)
                fields.push_back(c);
            else if (s && s->m_nPartKind == 3)
                answers.push_back(c);
            else if (s && s->m_nPartKind == 4)
                notes.push_back(c);
            else if (NodeTypeOf(c) == NodeCode::EditKaiPage)
                breaks.push_back(c);
            else
                texts.push_back(c);
        }
        RemoveAllChildren();
        // The undo history may still name the old page breaks: keep them alive.
        for (CEditNode* b : breaks) RetireNode(b);

        // Empty answer parts are hidden; remember which big questions show small parts.
        struct Shown {
            bool field = false, answer = false, note = false;
        };
        std::unordered_map<int, Shown> smallShown;
        auto hideEmpty = [&](std::vector<CEditNode*>& list, int kind) {
            for (CEditNode* c : list) {
                CEditSentence* s = static_cast<CEditSentence*>(c);
                // Content alone decides here, so an earlier hidden state of an answer part is
                // overwritten.
                s->m_Layout.nHidden = s->HasContent() ? 0 : 2;
                if (s->m_nSmallIndex != 0 && s->m_Layout.nHidden == 0) {
                    Shown& sh = smallShown[s->m_nBigIndex];
                    (kind == 2 ? sh.field : kind == 3 ? sh.answer : sh.note) = true;
                }
            }
        };
        // All three lists must be through before header runs, since the heading for answers or
        // notes also asks whether small fields or answers show.
        hideEmpty(fields, 2);
        hideEmpty(answers, 3);
        hideEmpty(notes, 4);
        if (mode >= 1 && mode <= 3) {
            // Shows an empty part of the big question again as a heading over the small questions'
            // parts. Each group gets one heading, from the first kind that shows: in mode 3, with
            // small fields and small answers visible, the field part appears and the answer part
            // stays hidden.
            auto header = [&](std::vector<CEditNode*>& list, int kind) {
                for (CEditNode* c : list) {
                    CEditSentence* s = static_cast<CEditSentence*>(c);
                    if (s->m_nSmallIndex != 0 || s->m_Layout.nHidden == 0) continue;
                    auto it = smallShown.find(s->m_nBigIndex);
                    if (it == smallShown.end()) continue;
                    const Shown& sh = it->second;
                    bool show = false;
                    if (kind == 2)
                        show = sh.field;
                    else if (kind == 3)
                        show = sh.answer && !(mode == 3 && sh.field);
                    else
                        show = sh.note && !(mode >= 2 && sh.answer) && !(mode == 3 && sh.field);
                    if (show) s->m_Layout.nHidden = 0;
                }
            };
            header(fields, 2);
            header(answers, 3);
            header(notes, 4);
        }

        bool anyVisible = false;
        auto append = [&](CEditNode* c) {
            AppendChild(c);
            if (c->m_Layout.nHidden == 0) anyVisible = true;
        };
        auto appendAll = [&](std::vector<CEditNode*>& list) {
            for (CEditNode* c : list) append(c);
        };
        auto hasVisible = [](std::initializer_list<std::vector<CEditNode*>*> lists) {
            for (auto* l : lists)
                for (CEditNode* c : *l)
                    if (c->m_Layout.nHidden == 0) return true;
            return false;
        };
        // Breaks only between visible things: nothing visible placed so far, or nothing visible in
        // the coming group, means no break and so no empty page. In mode 1 with every note hidden,
        // the break before the notes is left out.
        auto autoBreak = [&](std::initializer_list<std::vector<CEditNode*>*> group) {
            if (!anyVisible || !hasVisible(group)) return;
            CEditKaiPage* pBreak = new CEditKaiPage;
            pBreak->AddMarkerLine();
            AppendChild(pBreak);
        };
        // One from each list in turn until all are used up.
        auto interleave = [&](std::initializer_list<std::vector<CEditNode*>*> lists) {
            // Takes by position in the lists, not by question number, so the lists must run in the
            // same question order. Texts T1 T2 T3 with fields F1 F2 give T1 F1 T2 F2 T3; a list
            // that runs out is passed over.
            std::vector<size_t> pos(lists.size(), 0);
            for (bool more = true; more;) {
                more = false;
                size_t k = 0;
                for (auto* l : lists) {
                    if (pos[k] < l->size()) {
                        append((*l)[pos[k]++]);
                        more = true;
                    }
                    ++k;
                }
            }
        };

        switch (mode) {
        case 1:
            appendAll(texts);
            autoBreak({&fields});
            appendAll(fields);
            autoBreak({&answers});
            appendAll(answers);
            autoBreak({&notes});
            appendAll(notes);
            break;
        case 2:
            appendAll(texts);
            autoBreak({&fields});
            appendAll(fields);
            autoBreak({&answers, &notes});
            interleave({&answers, &notes});
            break;
        case 3:
            appendAll(texts);
            autoBreak({&fields, &answers, &notes});
            interleave({&fields, &answers, &notes});
            break;
        default:
            // No automatic breaks in this mode, and the page breaks taken out above are not put
            // back.
            interleave({&texts, &fields, &answers, &notes});
            break;
        }
        // Insertion and swapping read this mode to find where a kind belongs, so it must describe
        // the order just built.
        m_nLayoutMode = mode;
        SetLayoutDirty(TRUE);
    } catch (...) {
    }
}

// --- insertion ---

CEditSentence* CEditPrint::NewPart(int kind, int big, int small) {
    CEditSentence* p = new CEditSentence;
    p->AppendEmptyLine();
    p->m_nPartKind = kind;
    p->m_nBigIndex = big;
    p->m_nSmallIndex = small;
    return p;
}

// The index is clamped before use, and the clamped value goes into the undo record, so the record
// names the place where the part really stands.
void CEditPrint::InsertPart(CEditSentence* pPart, int index, CEditCaret* pCaret, CEditUndoList* pUndo) {
    if (index < 0) index = 0;
    if (index > GetChildCount()) index = GetChildCount();
    InsertChild(index, pPart);
    if (pUndo)
        pUndo->AddIndexedRecord(UndoOp::InsertedAt, pPart, pCaret ? pCaret->m_pNode : nullptr, index, this, 0,
                                nullptr);
}

namespace {

// One past the last paragraph that matches, or 1 (right after the first child) when none does.
template <class F> int AfterLast(CEditPrint* sheet, F&& match) {
    for (int i = sheet->GetChildCount() - 1; i >= 0; --i)
        if (CEditSentence* s = AsPart(sheet->GetEditChild(i)))
            if (match(s)) return i + 1;
    return 1;
}

} // namespace

// The four parts go in tagged 0, 0 and get their number from where they stand. Each must therefore
// land behind the existing parts of its kind, including those of small questions, for the count to
// give it the next number.
void CEditPrint::InsertBigQuestion(CEditCaret* pCaret, CEditUndoList* pUndo) {
    try {
        const int mode = m_nLayoutMode;
        for (int kind = 1; kind <= 4; ++kind) {
            // Which kinds go after the last part of their kind; the rest are appended.
            const bool afterLast = (mode == 1) || (mode == 2 && kind <= 2) || (mode == 3 && kind == 1);
            int index = GetChildCount();
            if (afterLast)
                index = AfterLast(this, [kind](CEditSentence* s) { return s->m_nPartKind == kind; });
            InsertPart(NewPart(kind, 0, 0), index, pCaret, pUndo);
        }
    } catch (...) {
    }
    // Runs even if an insertion threw, so parts already placed do not keep the number 0.
    RenumberBigQuestions();
}

void CEditPrint::InsertSmallQuestion(int big, CEditCaret* pCaret, CEditUndoList* pUndo) {
    const int mode = m_nLayoutMode;
    try {
        // Taken once before the loop, because the text part inserted first would raise the count
        // for the kinds after it.
        const int small = CountSmallQuestions(big) + 1;
        auto anyOfBig = [big](CEditSentence* s) { return s->m_nBigIndex == big; };
        for (int kind = 1; kind <= 4; ++kind) {
            auto kindOfBig = [big, kind](CEditSentence* s) {
                return s->m_nBigIndex == big && s->m_nPartKind == kind;
            };
            int index;
            // A kind with a group of its own goes behind its last part in this big question. The
            // others go behind the question's last part of any kind; as each new part already
            // carries the big number, the next one lands right after it.
            if (mode == 1 || ((mode == 2 || mode == 3) && kind == 1) || (mode == 2 && kind == 2))
                index = AfterLast(this, kindOfBig);
            else
                index = AfterLast(this, anyOfBig);
            InsertPart(NewPart(kind, big, small), index, pCaret, pUndo);
        }
    } catch (...) {
    }
    // Mode 1 renumbers the whole sheet by position; the other modes renumber just this big
    // question's small ones.
    if (mode == 1)
        RenumberBigQuestions();
    else
        RenumberSmallQuestions(big);
}

// --- deletion ---

int CEditPrint::DeleteParts(int big, int small, bool bySmall, CEditCaret* pCaret, CEditUndoList* pUndo) {
    int removed = 0;
    try {
        // Positions are noted before anything is removed, and removal runs from the back, so each
        // noted index is still right when its part goes. Parts at 3, 5 and 6 leave as 6, 5, 3, and
        // no removal shifts one still waiting.
        std::vector<std::pair<CEditNode*, int>> parts;
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditSentence* s = AsPart(GetEditChild(i));
            // Without bySmall the small questions go along with the big one. With bySmall and
            // small 0, only the big question's own parts match.
            if (s && s->m_nBigIndex == big && (!bySmall || s->m_nSmallIndex == small))
                parts.push_back({s, i});
        }
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            it->first->Detach();
            if (pUndo)
                pUndo->AddIndexedRecord(UndoOp::RemovedAt, it->first, pCaret ? pCaret->m_pNode : nullptr,
                                        it->second, this, 0, nullptr);
            else
                RetireNode(it->first); // the caret or the history may still stand in it
            ++removed;
        }
    } catch (...) {
    }
    return removed;
}

// The remaining questions keep their numbers: unlike insertion and swapping, deletion does not
// renumber.
int CEditPrint::DeleteBigQuestion(int big, CEditCaret* pCaret, CEditUndoList* pUndo) {
    return DeleteParts(big, 0, false, pCaret, pUndo);
}

int CEditPrint::DeleteSmallQuestion(int big, int small, CEditCaret* pCaret, CEditUndoList* pUndo) {
    return DeleteParts(big, small, true, pCaret, pUndo);
}

// --- swapping ---

namespace {

struct SwapTarget {
    int big;      // the big question (small swaps), or 0
    bool bySmall; // swapping small questions of one big question
};

// In a big swap q is a big number and the small questions travel along; in a small swap q is a
// small number within target.big.
bool BelongsTo(CEditSentence* s, const SwapTarget& target, int q) {
    return target.bySmall ? (s->m_nBigIndex == target.big && s->m_nSmallIndex == q) : s->m_nBigIndex == q;
}

} // namespace

// Moves the parts and leaves their tags alone, so each later group can still find its parts by the
// old numbers. The callers renumber once all groups are done. Within a group, the second
// question's parts go to index, then the first's go before anchor.
static void SwapQuestions(CEditPrint* sheet, SwapTarget target, int first, int second) {
    if (first == second) return;
    // The searches below use first - 1 and second + 1 as the neighbours outside the pair, which
    // holds only with first as the lower number.
    if (first > second) std::swap(first, second);
    const int mode = sheet->m_nLayoutMode;
    const bool grouped = mode >= 1 && mode <= 3;
    for (const std::vector<int>& kinds : GroupsOf(mode)) {
        std::vector<CEditNode*> l1, l2;
        // Positions are worked out anew for each group, as the group before has moved parts. The
        // number of children stays the same.
        const int n = sheet->GetChildCount();
        for (int i = 0; i < n; ++i) {
            CEditSentence* s = AsPart(sheet->GetEditChild(i));
            if (!s || !HasKind(kinds, s->m_nPartKind)) continue;
            if (BelongsTo(s, target, first)) l1.push_back(s);
            if (BelongsTo(s, target, second)) l2.push_back(s);
        }
        int index = 0;
        CEditNode* anchor = nullptr;
        if (!grouped) {
            if (!target.bySmall) {
                // The place for the second question is right behind question first - 1, or the
                // start of the sheet if first is 1. The anchor is the first part of question
                // second + 1; if there is none, the first question's parts go to the end.
                index = 0;
                if (first > 1)
                    for (int i = n - 1; i >= 0; --i) {
                        CEditSentence* s = AsPart(sheet->GetEditChild(i));
                        if (s && s->m_nBigIndex == first - 1) {
                            index = i + 1;
                            break;
                        }
                    }
                for (int i = 0; i < n && !anchor; ++i) {
                    CEditSentence* s = AsPart(sheet->GetEditChild(i));
                    if (s && s->m_nBigIndex == second + 1) anchor = s;
                }
            } else {
                // With first 1 the search is for small number 0, the big question's own parts, so
                // the small question lands behind them. Index 1 remains if nothing matches.
                index = 1;
                int lastSecond = -1;
                for (int i = n - 1; i >= 0; --i) {
                    CEditSentence* s = AsPart(sheet->GetEditChild(i));
                    if (s && s->m_nBigIndex == target.big && s->m_nSmallIndex == first - 1) {
                        index = i + 1;
                        break;
                    }
                }
                for (int i = n - 1; i >= 0 && lastSecond < 0; --i) {
                    CEditSentence* s = AsPart(sheet->GetEditChild(i));
                    if (s && BelongsTo(s, target, second)) lastSecond = i;
                }
                // The anchor is held as a node because the moves below shift indexes. It stays
                // null when the second question ends the sheet.
                if (lastSecond >= 0 && lastSecond + 1 < n) anchor = sheet->GetEditChild(lastSecond + 1);
            }
        } else {
            // In a grouped mode the second question's parts take the place of the first question's
            // leading part in this group.
            for (int i = 0; i < n; ++i) {
                CEditSentence* s = AsPart(sheet->GetEditChild(i));
                if (s && BelongsTo(s, target, first) && s->m_nPartKind == kinds.front()) {
                    index = i;
                    break;
                }
            }
            int start = -1;
            for (int i = 0; i < n && start < 0; ++i) {
                CEditSentence* s = AsPart(sheet->GetEditChild(i));
                if (s && BelongsTo(s, target, second) && HasKind(kinds, s->m_nPartKind)) start = i;
            }
            // Follows the unbroken run of the second question's parts in this group; the child
            // that ends the run becomes the anchor.
            if (start >= 0) {
                int i = start;
                while (i < n) {
                    CEditSentence* s = AsPart(sheet->GetEditChild(i));
                    if (!s || !BelongsTo(s, target, second) || !HasKind(kinds, s->m_nPartKind)) break;
                    ++i;
                }
                if (i < n) anchor = sheet->GetEditChild(i);
            }
        }
        // Each part is detached from behind index, so index stays valid while it grows. With one
        // part each in A B C D, swapping A and C gives index 0 and anchor D: C goes in front,
        // giving C A B D, then A goes before D, giving C B A D.
        for (CEditNode* p : l2) {
            p->Detach();
            if (index > sheet->GetChildCount()) index = sheet->GetChildCount();
            sheet->InsertChild(index++, p);
        }
        for (CEditNode* p : l1) {
            p->Detach();
            if (anchor && anchor->GetParent() == sheet)
                anchor->InsertBefore(p);
            else
                sheet->AppendChild(p);
        }
    }
}

void CEditPrint::SwapBigQuestions(int first, int second) {
    try {
        if (first == second) return;
        SwapQuestions(this, SwapTarget{0, false}, first, second);
        RenumberBigQuestions();
    } catch (...) {
    }
}

void CEditPrint::SwapSmallQuestions(int big, int first, int second) {
    try {
        if (first == second) return;
        SwapQuestions(this, SwapTarget{big, true}, first, second);
        RenumberSmallQuestions(big);
    } catch (...) {
    }
}

// --- renumbering ---

void CEditPrint::RenumberBigQuestions() {
    // Numbers purely by position and counts each kind apart: the nth big part of a kind becomes
    // question n. The kinds must therefore stand in the same question order, or parts of different
    // questions would share a number. Texts in the order big, small, small, big become (1,0),
    // (1,1), (1,2), (2,0).
    try {
        if (CountBigQuestions() == 0) return;
        int counter[5] = {0, 0, 0, 0, 0};
        std::vector<int> table[5];
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditSentence* s = AsPart(GetEditChild(i));
            if (!s || s->m_nPartKind < 1 || s->m_nPartKind > 4) continue;
            const int k = s->m_nPartKind;
            if (s->m_nSmallIndex == 0) {
                s->m_nBigIndex = ++counter[k];
            } else {
                std::vector<int>& t = table[k];
                // table[k] holds, by big number, how many small parts of the kind came so far. The
                // number itself is the index, so big question 2 needs size 3; new entries start at
                // 0.
                if ((int)t.size() <= counter[k]) t.resize((size_t)counter[k] + 1, 0);
                s->m_nBigIndex = counter[k];
                s->m_nSmallIndex = ++t[(size_t)counter[k]];
            }
        }
    } catch (...) {
    }
}

// The document order of the small texts sets the new numbers, and the other parts follow the text
// whose old number they share. After small question 2 of 3 is deleted, texts 1 and 3 become 1 and
// 2. Parts whose number has no text keep it.
void CEditPrint::RenumberSmallQuestions(int big) {
    try {
        std::vector<CEditSentence*> texts;
        std::unordered_map<int, std::vector<CEditNode*>> bySmall;
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditSentence* s = AsPart(GetEditChild(i));
            if (!s || s->m_nBigIndex != big) continue;
            bySmall[s->m_nSmallIndex].push_back(s);
            if (s->m_nPartKind == 1 && s->m_nSmallIndex != 0) texts.push_back(s);
        }
        // Membership is fixed by the old numbers before any is changed. After a swap the texts
        // read 2, 1: once the first has become 1, a search by number would mix its parts with
        // those of the old 1.
        for (CEditSentence* t : texts) t->m_Scratch = bySmall[t->m_nSmallIndex];
        int number = 0;
        for (CEditSentence* t : texts) {
            ++number;
            t->m_nSmallIndex = number;
            for (CEditNode* p : t->m_Scratch) static_cast<CEditSentence*>(p)->m_nSmallIndex = number;
        }
        // Emptied so that no part keeps pointers to others that may later be removed.
        for (CEditSentence* t : texts) t->m_Scratch.clear();
    } catch (...) {
    }
}
