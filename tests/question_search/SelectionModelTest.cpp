// The wizard's selection records and storages, the index numbers and the format adapter.
#include "tests/question_search/SearchTestUtil.h"
#include "tests/question_search/support/AllocationProbe.h"

#include "question_search/data/SearchMessage.h"
#include "question_search/data/query/SQLStatementProcessor.h"
#include "question_search/data/query/WdsToFormatAdapter.h"
#include "question_search/data/selection/IndexNumber.h"
#include "question_search/data/selection/WizardDataStorage.h"

#include <array>
#include <memory>
#include <vector>

using namespace searchtest;

namespace {

// A shorter initialiser leaves the remaining keys 0, so {12, 1} stands for book 12, chapter 1 and
// four zeros.
typedef std::array<int, kIndexKeyCount> Keys;

// The address of a record made for one call.
template <class T> const T* P(const T& t) {
    // A temporary lives until the end of the statement that makes the call, so the pointer may be
    // passed on but not kept. That suits the storages, which copy what they are given.
    return &t;
}

WDS_DATA_SELECTINDEX Entry(Keys keys, int selected = 0, int state = 0) {
    WDS_DATA_SELECTINDEX e;
    std::copy(keys.begin(), keys.end(), e.nKeys);
    e.nSelected = selected;
    e.nState = state;
    return e;
}

WDS_DATA_SELECTQUESTION_BASE Question(int id, int sub, Keys keys = {12, 1, 1, 1, 0, 0}, int path = 1,
                                      int ownAnswer = 0) {
    WDS_DATA_SELECTQUESTION_BASE q;
    std::copy(keys.begin(), keys.end(), q.nKeys);
    q.nQuestionId = id;
    q.nSubId = sub;
    q.nPath = path;
    q.nOwnAnswer = ownAnswer;
    // A value derived from both ids, so a test can tell whether the field came along with the
    // copy: question 60 with sub id 0 carries 60.
    q.nExtra = id + sub;
    return q;
}

// A null pointer or a record without index keys gives six zeros, because the cast then yields
// null.
Keys KeysOf(const WDS_DATA_LISTTYPE_BASE* p) {
    Keys k{};
    if (const auto* e = dynamic_cast<const WDS_DATA_SELECTINDEX_BASE*>(p))
        std::copy(e->nKeys, e->nKeys + 6, k.begin());
    return k;
}

// Packs both ids into one number, in list order: question 50 with sub id 1 becomes 5001. A record
// that is not a question shows up as -1 instead of being skipped. Sub ids have to stay below 100
// for the numbers to be distinct.
std::vector<int> Ids(const CWdsRecordList& list) {
    std::vector<int> ids;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* q = dynamic_cast<const WDS_DATA_SELECTQUESTION_BASE*>(list.GetNext(pos));
        ids.push_back(q ? q->nQuestionId * 100 + q->nSubId : -1);
    }
    return ids;
}

std::vector<Keys> KeyList(const CWdsRecordList& list) {
    std::vector<Keys> keys;
    for (POSITION pos = list.GetHeadPosition(); pos;) keys.push_back(KeysOf(list.GetNext(pos)));
    return keys;
}

class SelectionModelTest : public SearchTest {
protected:
    void TearDown() override {
        // The processor is one per process and refers to storages that live inside a test body.
        // Releasing it here lets the next test start with none registered, which the adapter test
        // checks first.
        CSQLStatementProcessor::ReleaseInstance();
        SearchTest::TearDown();
    }
};

} // namespace

TEST(SelectionRecords, LevelsAndKeyTexts) {
    struct Case {
        Keys keys;
        // The level is the index of the last key before the first zero: {3, 0, 5} gives 0, because
        // the 5 after the gap does not count, and a zero book gives -1 even when a chapter is set.
        int level;
        // The text goes by the level asked for, not by the record's own level, so {0, 4} still
        // gives 00000004.
        const char* text1; // GetKeyText (1)
    } cases[] = {
        {{3, 0, 5, 0, 0, 0}, 0, "00030000"},  {{0, 0, 0, 0, 0, 0}, -1, "00000000"},
        {{12, 1, 0, 0, 0, 0}, 1, "000c0001"}, {{12, 1, 2, 3, 4, 5}, 5, "000c0001"},
        {{0, 4, 0, 0, 0, 0}, -1, "00000004"}, {{1, 10, 0, 0, 0, 0}, 1, "0001000a"},
    };
    for (const Case& c : cases) {
        WDS_DATA_SELECTINDEX e = Entry(c.keys);
        EXPECT_EQ(e.GetLevel(), c.level) << c.keys[0] << "," << c.keys[1];
        EXPECT_EQ(std::string(e.GetKeyText(1)), c.text1);
    }
    WDS_DATA_SELECTINDEX e = Entry({1, 10, 0, 0, 0, 0});
    EXPECT_EQ(std::string(e.GetKeyText(0)), "0001");
    // Level n yields n + 1 groups of four digits, so -1 yields none.
    EXPECT_EQ(std::string(e.GetKeyText(-1)), "");
    EXPECT_EQ(std::string(e.GetKeyText(9)), "0001000a0000000000000000"); // stops at key 5

    // The before keys reveal which ones the text leaves alone. In zzzz0002xyzw003 the first and
    // third groups are unreadable and keep 5 and 7, 0002 sets 2, the three-digit tail gives 0 and
    // not 3, and the keys past the end of the text become 0.
    struct Text {
        const char* text;
        Keys before, after;
    } texts[] = {
        {"0001000a", {7, 7, 7, 7, 7, 7}, {1, 10, 0, 0, 0, 0}},
        {"", {7, 7, 7, 7, 7, 7}, {0, 0, 0, 0, 0, 0}},
        {"000c00010002000300040005", {}, {12, 1, 2, 3, 4, 5}},
        {"000C0001FFFF", {}, {12, 1, 0xffff, 0, 0, 0}},
        // A group that does not read as hexadecimal keeps its key; a short tail gives 0.
        {"zzzz0002xyzw003", {5, 6, 7, 8, 9, 9}, {5, 2, 7, 0, 0, 0}},
        // As "%04x" reads: leading hexadecimal digits count.
        {"12zz", {}, {0x12, 0, 0, 0, 0, 0}},
    };
    for (const Text& t : texts) {
        WDS_DATA_SELECTINDEX r = Entry(t.before);
        r.SetKeysFromText(t.text);
        EXPECT_EQ(KeysOf(&r), t.after) << t.text;
    }
    // The text round-trips.
    WDS_DATA_SELECTINDEX r;
    r.SetKeysFromText(e.GetKeyText(1));
    EXPECT_EQ(KeysOf(&r), (Keys{1, 10, 0, 0, 0, 0}));
}

TEST(SelectionRecords, QuestionKeys) {
    struct Case {
        // The flags follow from the numbers. Sub id 0 makes a main question, the sub ids from
        // 10000 up in this table are extra, and path 0 means no path. A question is special where
        // the nine-series, extra or no-path flag is set; a high path alone, as with 12000101, does
        // not make it so. 99980000 is still in range and 99980001 is not.
        int id, sub, path;
        bool main, nine, extra, noPath, special, highPath, inRange;
        // Eight digits of question id followed by five of sub id, both padded with zeros.
        const char* text;
    } cases[] = {
        {11000001, 0, 1, true, false, false, false, false, false, true, "1100000100000"},
        {11090001, 2, 1, false, true, false, false, true, false, true, "1109000100002"},
        {11000001, 10000, 1, false, false, true, false, true, false, true, "1100000110000"},
        {11000001, 0, 0, true, false, false, true, true, false, true, "1100000100000"},
        {12000101, 1, 12, false, false, false, false, false, true, true, "1200010100001"},
        {99980000, 20000, 10, false, false, true, false, true, true, true, "9998000020000"},
        {99980001, 0, 3, true, false, false, false, false, false, false, "9998000100000"},
        {7, 20001, 3, false, false, true, false, true, false, false, "0000000720001"},
    };
    for (const Case& c : cases) {
        WDS_DATA_SELECTQUESTION_BASE q = Question(c.id, c.sub, {}, c.path);
        const WDS_DATA_SELECTQUESTION_KEY& k = q;
        // The double negation turns the result into a bool, so that a nonzero value other than 1
        // would also count as true.
        EXPECT_EQ(!!k.IsMainQuestion(), c.main) << c.id;
        EXPECT_EQ(!!k.IsNineSeries(), c.nine) << c.id;
        EXPECT_EQ(!!k.IsExtraSub(), c.extra) << c.id;
        EXPECT_EQ(!!k.HasNoPath(), c.noPath) << c.id;
        EXPECT_EQ(!!k.IsSpecial(), c.special) << c.id;
        EXPECT_EQ(!!k.HasHighPath(), c.highPath) << c.id;
        EXPECT_EQ(!!k.IsInRange(), c.inRange) << c.id;
        EXPECT_EQ(std::string(k.GetKeyText()), c.text);
        // Question 11090001 with sub id 2 becomes 1109000100002. A double holds whole numbers of
        // this size exactly, so SetFromNumber gets both ids back.
        EXPECT_EQ(k.ToNumber(), c.id * 100000.0 + c.sub);
        WDS_DATA_SELECTQUESTION_KEY back;
        back.SetFromNumber(k.ToNumber());
        EXPECT_EQ(back.nQuestionId, c.id);
        EXPECT_EQ(back.nSubId, c.sub);
    }
    // Numbers from a re-search file: out of range or not a number never overflow.
    const std::pair<double, std::pair<int, int>> numbers[] = {
        {12300005.0, {123, 5}}, {0.0, {0, 0}}, {-12300005.0, {-123, -5}}, {std::nan(""), {0, 0}}};
    // The sign goes to both parts, so -12300005 splits into -123 and -5, while a NaN gives two
    // zeros.
    for (const auto& [value, ids] : numbers) {
        WDS_DATA_SELECTQUESTION_KEY k;
        k.SetFromNumber(value);
        EXPECT_EQ(std::make_pair(k.nQuestionId, k.nSubId), ids) << value;
    }
    WDS_DATA_SELECTQUESTION_KEY huge;
    // The id is held at INT_MAX, as converting such a double to int directly would be undefined.
    huge.SetFromNumber(1e300);
    EXPECT_EQ(huge.nQuestionId, INT_MAX);

    // Both key texts, side by side on a question record.
    WDS_DATA_SELECTQUESTION_BASE both = Question(11000001, 2, {12, 3, 0, 0, 0, 0});
    // Without an argument the text is made from the question ids, with a level from the index
    // keys.
    EXPECT_EQ(std::string(both.GetKeyText()), "1100000100002");
    EXPECT_EQ(std::string(both.GetKeyText(1)), "000c0003");

    WDS_DATA_SELECTQUESTION_BASE a = Question(50, 0), b = Question(50, 0, {1, 2, 3, 0, 0, 0}, 9),
                                 c = Question(50, 1);
    // The two records differ in keys and path; the question id and sub id alone decide.
    EXPECT_TRUE(a.IsSameQuestion(b));
    EXPECT_FALSE(a.IsSameQuestion(c));
    // An own-answer flag of 1 counts, but 2 does not. Answer parts exist with that flag or with a
    // nonzero sub id, so {2, 0} has parts without having an own answer.
    const std::tuple<int, int, bool, bool> answers[] = {{0, 0, false, false},
                                                        {0, 1, true, true},
                                                        {2, 0, false, true},
                                                        {2, 1, true, true},
                                                        {0, 2, false, false}};
    for (const auto& [sub, own, hasOwn, hasParts] : answers) {
        WDS_DATA_SELECTQUESTION_BASE q = Question(50, sub, {}, 1, own);
        EXPECT_EQ(!!q.HasOwnAnswer(), hasOwn) << sub << own;
        EXPECT_EQ(!!q.HasAnswerParts(), hasParts) << sub << own;
    }
}

TEST(SelectionStorages, IndexCandidatesAndCommit) {
    CWDSSelectIndex s;
    // A new storage stands for "everything", with no entry committed.
    EXPECT_EQ(s.IsAllSelected(), 1);
    // No selected candidate: nothing committed.
    s.AddCandidate(P(Entry({12, 1})));
    s.AddCandidate(P(Entry({12, 2})));
    // Commit takes over the selected candidates and empties the candidate list even when none was
    // selected.
    s.Commit();
    EXPECT_TRUE(s.GetCommitted().IsEmpty());
    EXPECT_TRUE(s.GetCandidates().IsEmpty());

    struct Case {
        std::vector<int> selected; // per candidate
        std::vector<Keys> committed;
    } cases[] = {
        {{1, 0, 1}, {{12, 1}, {12, 3}}},
        {{0, 0, 0}, {}},
        {{1, 1, 1}, {{12, 1}, {12, 2}, {12, 3}}},
        {{0, 5, 0}, {{12, 2}}}, // any nonzero value selects
    };
    // The cases share one storage, so they also show that a commit replaces the earlier entries:
    // the second case ends up empty although the first committed two.
    for (const Case& c : cases) {
        for (int chapter = 1; chapter <= 3; ++chapter) {
            // The copy is the storage's own: what the caller does to its record later does not count.
            WDS_DATA_SELECTINDEX e = Entry({12, chapter}, 0, chapter);
            WDS_DATA_LISTTYPE_BASE* copy = s.AddCandidate(&e);
            ASSERT_NE(copy, &e);
            EXPECT_EQ(dynamic_cast<WDS_DATA_SELECTINDEX*>(copy)->nState, chapter);
            // Changed after the copy was taken; a storage that kept the caller's pointer would
            // commit chapter 99 below.
            e.nKeys[1] = 99;
        }
        for (size_t i = 0; i < c.selected.size(); ++i) s.SetCandidateSelected((int)i, c.selected[i]);
        // Positions outside the list are ignored, here 7 and, in the next call, -1.
        s.SetCandidateSelected(7, 1); // no such candidate
        s.SetCandidateState(-1, 2);
        s.SetCandidateState(1, 2);
        EXPECT_EQ(dynamic_cast<WDS_DATA_SELECTINDEX*>(s.GetCandidateAt(1))->nState, 2);
        // With three candidates the valid positions are 0 to 2; beyond them the answer is null.
        EXPECT_EQ(s.GetCandidateAt(3), nullptr);
        EXPECT_EQ(s.GetCandidateAt(-1), nullptr);
        s.Commit();
        EXPECT_EQ(KeyList(s.GetCommitted()), c.committed);
        EXPECT_TRUE(s.GetCandidates().IsEmpty());
    }

    // FindCommitted by all six keys; AddCommitted copies.
    s.Reset();
    EXPECT_EQ(s.IsAllSelected(), 1);
    s.SetAllSelected(0);
    EXPECT_EQ(s.IsAllSelected(), 0);
    s.AddCommitted(P(Entry({12, 1, 2}, 1, 1)));
    s.AddCommitted(P(Entry({12, 1, 3}, 1, 2)));
    const struct {
        Keys key;
        int state; // of the record found, -1 none
    } finds[] = {
        {{12, 1, 3}, 2}, {{12, 1, 2}, 1}, {{12, 1}, -1}, {{12, 1, 3, 0, 0, 1}, -1}, {{13, 1, 2}, -1}};
    for (const auto& f : finds) {
        // The cast passes a null result through, which the next line reports as -1.
        const auto* found = dynamic_cast<WDS_DATA_SELECTINDEX*>(s.FindCommitted(P(Entry(f.key))));
        EXPECT_EQ(found ? found->nState : -1, f.state) << f.key[2];
    }
    EXPECT_EQ(s.FindCommitted(nullptr), nullptr);
    // A null record adds nothing and gives null back.
    EXPECT_EQ(s.AddCandidate(nullptr), nullptr);
    // A record of another class is copied as far as the storage's class goes.
    WDS_DATA_SELECTQUESTION_BASE q = Question(50, 1, {12, 4, 0, 0, 0, 0});
    q.nSelected = 1;
    // The cast succeeds because the storage makes a record of its own class. Keys and selection
    // come over from the question; nState, which the question does not supply, is 0.
    auto* copy = dynamic_cast<WDS_DATA_SELECTINDEX*>(s.AddCandidate(&q));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(KeysOf(copy), (Keys{12, 4}));
    EXPECT_EQ(copy->nSelected, 1);
    EXPECT_EQ(copy->nState, 0);
    s.Reset();
    EXPECT_TRUE(s.GetCommitted().IsEmpty());
    EXPECT_TRUE(s.GetCandidates().IsEmpty());
    // Reset also brings back the "everything" flag that was switched off above.
    EXPECT_EQ(s.IsAllSelected(), 1);
}

TEST(SelectionStorages, QuestionsChosenPendingAndCommitted) {
    CWDSSelectQuestion s;
    // The question page leaving: each ticked row's copy is chosen, then committed in that order.
    struct Row {
        int id, sub;
        bool ticked;
    };
    // The ids are unsorted and question 50 appears with three sub ids, so that sorting or merging
    // by question id would show in the result.
    const std::vector<Row> rows = {
        {60, 0, true}, {50, 0, false}, {50, 1, true}, {70, 0, true}, {50, 2, false}};
    auto leave = [&](const std::vector<Row>& list) {
        s.Reset();
        for (const Row& r : list) {
            WDS_DATA_LISTTYPE_BASE* copy = s.AddCandidate(P(Question(r.id, r.sub)));
            // What has to be marked is the storage's copy: the record passed to AddCandidate was a
            // temporary and is already gone.
            if (r.ticked) s.MarkChosen(copy);
        }
        // Just the ticked rows wait in the pending list; the other copies are dropped by the
        // commit.
        EXPECT_EQ(s.GetPending().GetCount(),
                  std::count_if(list.begin(), list.end(), [](const Row& r) { return r.ticked; }));
        s.Commit();
        EXPECT_TRUE(s.GetPending().IsEmpty());
        EXPECT_TRUE(s.GetCandidates().IsEmpty());
    };
    leave(rows);
    // The ticked rows 60/0, 50/1 and 70/0, in the order they were marked.
    EXPECT_EQ(Ids(s.GetCommitted()), (std::vector<int>{6000, 5001, 7000}));
    for (POSITION pos = s.GetCommitted().GetHeadPosition(); pos;)
        EXPECT_EQ(s.GetCommitted().GetNext(pos)->nSelected, 1);
    const auto* first = dynamic_cast<const WDS_DATA_SELECTQUESTION_BASE*>(s.GetCommitted().GetHead());
    EXPECT_EQ(first->nExtra, 60); // the further field travels with the record

    // FindCommitted and FindChosen look by question id and sub id only.
    const struct {
        int id, sub;
        Keys keys;
        bool found;
    } finds[] = {{50, 1, {1, 2, 3, 4, 5, 6}, true},
                 {50, 0, {12, 1, 1, 1}, false},
                 {70, 0, {}, true},
                 {70, 1, {}, false}};
    for (const auto& f : finds) {
        // The path 42 and the differing keys would spoil a full comparison.
        WDS_DATA_SELECTQUESTION_BASE key = Question(f.id, f.sub, f.keys, 42);
        EXPECT_EQ(s.FindCommitted(&key) != nullptr, f.found) << f.id << "/" << f.sub;
        // The pending list is empty after the commit, so FindChosen finds these among the
        // committed records.
        EXPECT_EQ(s.FindChosen(key) != nullptr, f.found) << f.id << "/" << f.sub;
    }
    // The base storage's match also needs the keys and the path.
    CWDSSelectQuestionBase base;
    base.AddCommitted(P(Question(50, 1, {12, 1, 1, 1}, 3)));
    EXPECT_NE(base.FindCommitted(P(Question(50, 1, {12, 1, 1, 1}, 3))), nullptr);
    EXPECT_EQ(base.FindCommitted(P(Question(50, 1, {12, 1, 1, 2}, 3))), nullptr);
    EXPECT_EQ(base.FindCommitted(P(Question(50, 1, {12, 1, 1, 1}, 4))), nullptr);
    // The base's FindChosen still goes by the two ids, although its FindCommitted is stricter:
    // empty keys and another path do not matter here.
    EXPECT_NE(base.FindChosen(Question(50, 1, {}, 9)), nullptr);

    // A committed record chosen again survives the next commit; one chosen twice is held once.
    WDS_DATA_LISTTYPE_BASE* kept = s.FindCommitted(P(Question(70, 0)));
    s.MarkChosen(kept);
    s.MarkChosen(kept);
    WDS_DATA_LISTTYPE_BASE* added = s.AddCandidate(P(Question(80, 0)));
    s.MarkChosen(added);
    s.MarkChosen(added);
    // This record is on the stack. Taking it into the pending list would make the storage delete
    // memory it does not own, so it merely gets its mark.
    WDS_DATA_SELECTQUESTION_BASE outside = Question(90, 0);
    s.MarkChosen(&outside); // not the storage's: only marked
    EXPECT_EQ(outside.nSelected, 1);
    s.MarkChosen(nullptr);
    // Question 70 and question 80: the repeated marks, the outside record and the null added
    // nothing.
    EXPECT_EQ(s.GetPending().GetCount(), 2);
    s.Commit();
    // 60/0 and 50/1 were committed before but not chosen again, so they are gone.
    EXPECT_EQ(Ids(s.GetCommitted()), (std::vector<int>{7000, 8000}));
}

TEST(SelectionStorages, ChosenUnderAnEntry) {
    CWDSSelectQuestion s;
    // Level -1 compares no keys, but an empty storage still has nothing to report.
    EXPECT_FALSE(s.HasChosenUnder(nullptr, -1));
    const int none[] = {12, 1, 1, 1, 0, 0};
    EXPECT_FALSE(s.HasChosenUnder(none, 3));
    s.AddCommitted(P(Question(50, 0, {12, 2, 1, 3, 0, 0})));
    s.AddCommitted(P(Question(51, 0, {12, 4, 2, 1, 0, 0})));
    // The keys from 0 up to the level have to agree with one committed question. {12, 2, 9, 9}
    // matches at level 1, as just 12 and 2 are compared, while {12, 2, 1, 9} fails at level 3 on
    // its last key. At level -1 nothing is compared, so the presence of a question is enough.
    const struct {
        Keys keys;
        int level;
        bool under;
    } cases[] = {
        {{12, 2, 1, 3}, 3, true},  {{12, 2, 1, 9}, 3, false},
        {{12, 2, 9, 9}, 1, true},  {{12, 4, 2, 7}, 2, true},
        {{12, 4, 3, 1}, 2, false}, {{12, 9}, 0, true},
        {{13, 2, 1, 3}, 0, false}, {{0}, -1, true},
        {{12, 2, 1, 3}, 9, true}, // the level stops at key 5
    };
    for (const auto& c : cases) EXPECT_EQ(!!s.HasChosenUnder(c.keys.data(), c.level), c.under) << c.level;
}

TEST(SelectionStorages, Filters) {
    CWDSSelectQuestion s;
    // One bit per filter, three filters, so 7 means they are all on.
    EXPECT_EQ(s.GetFilterMask(), 7);
    // The steps build on one another. From 7, switching off bit 1 leaves 5 and bit 0 leaves 4; bit
    // 1 on gives 6, bit 2 off gives 2. The indexes -1 and 16 change nothing, and bit 2 on ends at
    // 6.
    const struct {
        int index;
        bool on;
        WORD mask;
    } steps[] = {{1, false, 5}, {0, false, 4}, {1, true, 6}, {2, false, 2},
                 {-1, true, 2}, {16, true, 2}, {2, true, 6}};
    for (const auto& step : steps) {
        s.SetFilter(step.index, step.on);
        EXPECT_EQ(s.GetFilterMask(), step.mask) << step.index;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(!!s.IsFilterOn(i), i != 0) << i;
    EXPECT_FALSE(s.IsFilterOn(-1));
    // Reset keeps the filters; ResetFilters turns all three on.
    s.Reset();
    EXPECT_EQ(s.GetFilterMask(), 6);
    s.SetFilterMask(1);
    EXPECT_TRUE(s.IsFilterOn(0));
    s.ResetFilters();
    EXPECT_EQ(s.GetFilterMask(), 7);
}

TEST(SelectionStorages, TheBook) {
    CWDSSelectBook b;
    EXPECT_EQ(b.IsAllSelected(), 0);
    // The book page has no "everything" state: the call is accepted, has no effect and reports 0.
    EXPECT_EQ(b.SetAllSelected(1), 0);
    EXPECT_EQ(b.IsAllSelected(), 0);
    EXPECT_EQ(Utf8(b.GetModeText()), "書籍");
    b.SetMode(CWDSSelectBook::kByField);
    EXPECT_EQ(Utf8(b.GetModeText()), "分野");
    EXPECT_TRUE(b.IsFieldMode());
    EXPECT_TRUE(b.IsFieldModeValue(1));
    // Judges the value passed in, not the book's own mode, which is still by field here.
    EXPECT_FALSE(b.IsFieldModeValue(0));
    b.SetBookCode(120);
    b.SetBookName(CString(u"数学Ⅰ"));
    EXPECT_TRUE(b.IsCode120Or190());
    b.Reset();
    EXPECT_EQ(b.GetBookCode(), 0);
    // Mode 0 is the mode by book, the one a new storage starts in.
    EXPECT_EQ(b.GetMode(), 0);
    EXPECT_EQ(std::string(b.GetBookName()), "");
    EXPECT_FALSE(b.IsFieldMode());
    // The codes that pass here have a 9 somewhere above the units digit, as in 190, 299 and -95;
    // the plain 9 does not pass.
    const std::pair<int, bool> fields[] = {{190, true},  {90, true},  {9, false},  {110, false},
                                           {1900, true}, {299, true}, {12, false}, {-95, true}};
    for (const auto& [code, field] : fields) EXPECT_EQ(!!b.IsFieldCode(code), field) << code;
    // 1200 is included to show that the whole code is compared, not its leading digits.
    for (int code : {120, 190, 110, 0, 1200}) {
        b.SetBookCode(code);
        EXPECT_EQ(!!b.IsCode120Or190(), code == 120 || code == 190) << code;
    }
}

TEST(SelectionStorages, IndexNumbers) {
    CWDSSelectBook narrow, wideBook, byField;
    narrow.SetBookCode(110);
    wideBook.SetBookCode(190);
    byField.SetBookCode(110);
    // Has the code of the narrow book, so the wide text it gives can come from the mode alone.
    byField.SetMode(CWDSSelectBook::kByField);
    const struct {
        std::vector<int> levels; // position 0 is the book code, never read
        // The number of levels to print after the book code: the last case has four levels but
        // prints three.
        int count;
        // A level takes two places, joined by a hyphen, with one blank at the end. In the narrow
        // form a second or third level of 11 or 12 is replaced by three blanks, hyphen included,
        // so 3 and 12 print as " 3    " and the width stays that of " 3-12 ". A first level of 11
        // is kept, and so is a 10.
        const char* narrowText;
        const char* wideText;
    } cases[] = {
        {{999, 1}, 1, " 1 ", " 1 "},
        {{999, 3, 12}, 2, " 3    ", " 3-12 "},
        {{999, 2, 4, 7}, 3, " 2- 4- 7 ", " 2- 4- 7 "},
        {{999}, 0, " ", " "},
        {{999, 11}, 1, "11 ", "11 "},
        {{999, 11, 10, 11}, 3, "11-10    ", "11-10-11 "},
        {{999, 1, 2, 3, 4}, 3, " 1- 2- 3 ", " 1- 2- 3 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(FormatIndexNumber(&narrow, c.levels.data(), c.count)), c.narrowText) << c.count;
        // Without a book the narrow form is used.
        EXPECT_EQ(std::string(FormatIndexNumber(nullptr, c.levels.data(), c.count)), c.narrowText) << c.count;
        EXPECT_EQ(std::string(FormatIndexNumber(&wideBook, c.levels.data(), c.count)), c.wideText) << c.count;
        EXPECT_EQ(std::string(FormatIndexNumber(&byField, c.levels.data(), c.count)), c.wideText) << c.count;
    }
}

TEST_F(SelectionModelTest, TheAdapterNumbersTheCommittedQuestions) {
    CWDSSelectQuestion questions;
    CSQLStatementProcessor* processor = CSQLStatementProcessor::GetInstance();
    WdsToFormatAdapterUlmarc adapter;
    // Before the run registered the question page's storage there is nothing.
    EXPECT_EQ(adapter.GetQuestionCount(), 0);
    CWDSSelectBook book;
    CWDSSelectIndex chapters, sections, items;
    for (CWizardDataStorageBase* s :
         std::initializer_list<CWizardDataStorageBase*>{&book, &chapters, &sections, &items, &questions})
        processor->AddStorage(s);

    struct Case {
        // The committed list is filled straight from these, without the candidate and pending
        // steps.
        std::vector<std::array<int, 3>> records; // id, sub, own-answer flag
        // The first number counts questions and goes up when the id differs from the record
        // before; the second is the place within that question, from 0. The fourth and fifth are 1
        // for a record with its own answer or one that is not first in its question. So 50/2
        // opening question 2 gives {2, 0, 1, 0, 0, 0}, and 50/1 after it gives {2, 1, 1, 1, 1, 0}.
        std::vector<std::array<int, 6>> numbering;
        // The records with sub id 0: in the third case that is 60/0 alone, hence 1 out of four.
        int selected;
    } cases[] = {
        {{{50, 0, 0}, {50, 1, 0}, {60, 0, 1}},
         {{1, 0, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 0}, {2, 0, 1, 1, 1, 0}},
         2},
        {{}, {}, 0},
        // Not sorted: the committed order decides, and a question id seen again later starts anew.
        {{{60, 0, 0}, {50, 2, 0}, {50, 1, 1}, {60, 3, 0}},
         {{1, 0, 1, 0, 0, 0}, {2, 0, 1, 0, 0, 0}, {2, 1, 1, 1, 1, 0}, {3, 0, 1, 0, 0, 0}},
         1},
        {{{70, 0, 1}, {70, 0, 0}}, {{1, 0, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 0}}, 2},
    };
    for (const Case& c : cases) {
        questions.Reset();
        for (const auto& r : c.records) questions.AddCommitted(P(Question(r[0], r[1], {}, 1, r[2])));
        ASSERT_EQ(adapter.GetQuestionCount(), (int)c.records.size());
        EXPECT_EQ(adapter.CountSelectedQuestions(), c.selected);
        // The caller provides the room, kNumberingInts numbers and two keys per question. The
        // filler -7 is no expected value, so a place the adapter leaves unwritten shows up.
        std::vector<int> numbering(c.records.size() * kNumberingInts, -7), keys(c.records.size() * 2, -7);
        adapter.GetQuestionNumbering(numbering.data());
        adapter.GetQuestionKeys(keys.data());
        for (size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(std::vector<int>(numbering.begin() + i * 6, numbering.begin() + i * 6 + 6),
                      std::vector<int>(c.numbering[i].begin(), c.numbering[i].end()))
                << i;
            EXPECT_EQ(keys[i * 2], c.records[i][0]);
            EXPECT_EQ(keys[i * 2 + 1], c.records[i][1]);
        }
    }
    // Records that are not questions are not counted.
    questions.Reset();
    // Put into the list directly, because AddCommitted would copy it as a question record. The
    // list takes over the new record, and the storage frees it.
    questions.GetCommitted().AddTail(new WDS_DATA_SELECTINDEX(Entry({12, 1})));
    questions.AddCommitted(P(Question(50, 0)));
    EXPECT_EQ(adapter.GetQuestionCount(), 1);
    EXPECT_EQ(adapter.CountSelectedQuestions(), 1);
    // The adapter is the format manager's to delete through its base.
    std::unique_ptr<WdsToFormatAdapter> owned(new WdsToFormatAdapterUlmarc);
    // A second adapter sees the same question, since the data comes from the registered storage
    // and not from the adapter. Going out of scope, it is deleted through the base class.
    EXPECT_EQ(owned->GetQuestionCount(), 1);
}

// A copy that cannot be allocated leaves the run with the search's message, loses nothing and
// leaks nothing; the process goes on.
TEST_F(SelectionModelTest, ACopyWithoutMemoryLeavesTheRun) {
    CWDSSelectIndex index;
    CWDSSelectQuestion questions;
    index.AddCandidate(P(Entry({12, 1}, 1)));
    WDS_DATA_LISTTYPE_BASE* chosen = questions.AddCandidate(P(Question(50, 0)));
    // Moves the record from the candidates to the pending list, so the counts below start with one
    // index candidate and one pending question.
    questions.MarkChosen(chosen);
    const std::function<void()> steps[] = {
        [&] {
            index.AddCandidate(P(Entry({12, 2})));
        },
        [&] {
            index.AddCommitted(P(Entry({12, 3})));
        },
        [&] { questions.AddCandidate(P(Question(51, 0))); },
        [&] { questions.MarkChosen(questions.AddCandidate(P(Question(52, 0)))); },
    };
    auto fails = [&](const std::function<void()>& step, int failAt) {
        // Stands ahead of the arming call so that its destructor also runs when the step throws;
        // otherwise later allocations of the test could fail too.
        allocprobe::Disarm disarm;
        allocprobe::FailAfter(failAt);
        try {
            step();
        } catch (const SearchMemoryException&) {
            return true;
        }
        return false;
    };
    // The number is how many allocations still succeed: with 0 the record fails, with 1 the record
    // is made and its list node fails.
    for (int failAt = 0; failAt < 2; ++failAt) { // the record itself, then its list node
        for (size_t i = 0; i < std::size(steps); ++i) {
            const long long live = allocprobe::Live();
            const INT_PTR candidates =
                index.GetCandidates().GetCount() + questions.GetCandidates().GetCount();
            EXPECT_TRUE(fails(steps[i], failAt)) << i << " " << failAt;
            // When the node fails, the finished record has to be freed again, or the count would
            // be one higher.
            EXPECT_EQ(allocprobe::Live(), live) << i << " " << failAt;
            EXPECT_EQ(index.GetCandidates().GetCount() + questions.GetCandidates().GetCount(), candidates);
        }
    }
    // The pending list's node: the record stays a candidate.
    EXPECT_TRUE(fails(steps[3], 2));
    // This is question 52, still owned by the storage. Question 50 left the candidates when it was
    // marked and is the one pending below.
    EXPECT_EQ(questions.GetCandidates().GetCount(), 1);
    EXPECT_EQ(questions.GetPending().GetCount(), 1);
    EXPECT_EQ(index.GetCommitted().GetCount(), 0);

    SearchMemoryException().ShowMessage();
    const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Utf8(box->text), "動作に必要なメモリを確保できません。");
    EXPECT_EQ(std::string(box->caption), "Lumvik");
    // The type also holds the button bits, so the mask picks out the icon.
    EXPECT_EQ(box->nType & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
}

// Records chosen but never committed belong to the storage: a reset or its end frees them.
TEST(SelectionStorages, ChosenRecordsAreFreedByResetAndDestruction) {
    // Taken before the block so that the storage's own allocations are covered too.
    const long long live = allocprobe::Live();
    {
        CWDSSelectQuestion s;
        for (int id = 1; id <= 5; ++id) s.MarkChosen(s.AddCandidate(P(Question(id, 0))));
        // Has to free five pending records that are no longer in the candidate list.
        s.Reset();
        EXPECT_TRUE(s.GetPending().IsEmpty());
        for (int id = 1; id <= 5; ++id) s.MarkChosen(s.AddCandidate(P(Question(id, 0))));
        // Leaves the destructor both a pending list and a committed one to free.
        s.AddCommitted(P(Question(9, 0)));
    }
    // Compared after the block has closed, when the storage has been destroyed.
    EXPECT_EQ(allocprobe::Live(), live);
}
