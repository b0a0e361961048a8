/*
 * Stores formula nodes into memory through an archive, loads them back and compares the result.
 * Samples builds one filled node per class, and the first test sends each through Store, Load and
 * Store again, expecting equal bytes. The other tests look at what byte equality alone cannot
 * show: that named fields keep their values, and that two classes write their own ints first.
 */
#include "tests/model/formula/FormulaFixture.h"

#include "platform/afx/Archive.h"
#include "platform/afx/MemFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Returns the object's tagged form, class information included. The archive buffers its output, so
// it is closed before the file length is taken; otherwise the tail of the data could be missing.
std::vector<BYTE> Store(CObject* pRoot) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(pRoot);
        ar.Close();
    }
    const ULONGLONG n = file.GetLength();
    std::vector<BYTE> bytes((size_t)n);
    // Writing left the file position at the end, so without the rewind the read would return
    // nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)n);
    return bytes;
}

// The file works directly on the vector's buffer, so the bytes must stay alive and unchanged until
// the load is over. The caller owns the returned object. No class is demanded here, which is why
// the tests cast the result dynamically and check it. An archive exception passes through to the
// test.
CObject* Load(std::vector<BYTE>& bytes) {
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    CObject* p = ar.ReadObject(nullptr);
    ar.Close();
    return p;
}

// One sample of a class: its rows hold text, its own fields differ from the defaults.
struct Sample {
    const char* name;
    // Builds a new node on each call and hands it to the caller.
    std::function<CEditMathContainer*()> make;
};

// Adds the rows in the order given, which is the order of the node's children, and returns the
// same node so that a sample can be built and returned in one statement.
CEditMathContainer* Rows(CEditMathContainer* p, std::initializer_list<const char16_t*> rows) {
    for (const char16_t* r : rows) AddRow(p, r);
    return p;
}

std::vector<Sample> Samples() {
    return {
        {"Frac",
         [] {
             auto* p = new CEditFrac;
             p->m_bBevelled = 1;
             return Rows(p, {u"a", u"bc"});
         }},
        {"Root",
         [] {
             return Rows(new CEditRoot, {u"3", u"x"});
         }},
        {"Sqrt", [] { return Rows(new CEditSqrt, {u"xy"}); }},
        {"Sub",
         [] {
             return Rows(new CEditSub, {u"x", u"i"});
         }},
        {"Super",
         [] {
             return Rows(new CEditSuper, {u"x", u"2"});
         }},
        {"Subsup",
         [] {
             return Rows(new CEditSubsup, {u"x", u"2", u"i"});
         }},
        {"Presub",
         [] {
             return Rows(new CEditPresub, {u"a", u"X"});
         }},
        {"Presuper",
         [] {
             return Rows(new CEditPresuper, {u"a", u"X"});
         }},
        {"PresubPresup",
         [] {
             return Rows(new CEditPresubPresup, {u"a", u"b", u"X"});
         }},
        {"PresubSub",
         [] {
             return Rows(new CEditPresubSub, {u"n", u"X", u"r"});
         }},
        {"OPresubSub",
         [] {
             // This sample gets its content from SetupLetter instead of from text rows.
             auto* p = new CEditOPresubSub;
             p->SetupLetter(u'C');
             return p;
         }},
        {"Over",
         [] {
             auto* p = new CEditOver;
             p->m_bOverStretched = 1;
             return Rows(p, {u"→", u"AB"});
         }},
        {"Under",
         [] {
             return Rows(new CEditUnder, {u"lim", u"n"});
         }},
        {"Underover",
         [] {
             auto* p = new CEditUnderover;
             p->m_bBaseStretched = 1;
             return Rows(p, {u"a", u"⇄", u"b"});
         }},
        {"Over2",
         [] {
             auto* p = new CEditOver2;
             p->m_Accent.SetCharCode(0x2192);
             return Rows(p, {u"v"});
         }},
        {"Under2",
         [] {
             auto* p = new CEditUnder2;
             p->m_Accent.SetCharCode(0xFE38);
             return Rows(p, {u"abc"});
         }},
        {"Underover2",
         [] {
             auto* p = new CEditUnderover2;
             p->m_OverAccent.SetCharCode(0xFE37);
             p->m_UnderAccent.SetCharCode(0xFE38);
             return Rows(p, {u"abc"});
         }},
        {"OUnderover",
         [] {
             auto* p = new CEditOUnderover;
             p->m_Operator.SetCharCode(0x21C4);
             p->m_bOperatorStretched = 1;
             return Rows(p, {u"A", u"B"});
         }},
        {"Fenced",
         [] {
             auto* p = new CEditFenced;
             p->m_Open.SetText(u"[");
             p->m_Close.SetText(u"]");
             p->m_nExtraHeight = 40;
             return Rows(p, {u"x"});
         }},
        {"Longdiv", [] { return Rows(new CEditLongdiv, {u"123"}); }},
        {"Matrix",
         [] {
             auto* p = new CEditMatrix;
             // The two counts must agree with the cells added below: 2 x 2 needs four rows of
             // text.
             p->m_nRows = 2;
             p->m_nColumns = 2;
             p->m_nColumnGap = 150;
             p->SetAlignment(2);
             return Rows(p, {u"a", u"b", u"c", u"d"});
         }},
        {"Multi",
         [] {
             return Rows(new CEditMulti, {u"a", u"b", u"X", u"c", u"d"});
         }},
        {"SigmaSub", [] { return Rows(new CEditSigmaSub, {u"k"}); }},
        {"SigmaSubsup",
         [] {
             return Rows(new CEditSigmaSubsup, {u"n", u"k"});
         }},
        {"SigmaUnder",
         [] {
             auto* p = new CEditSigmaUnder;
             p->m_bStretched = 1;
             return Rows(p, {u"k"});
         }},
        {"SigmaUnderover",
         [] {
             auto* p = new CEditSigmaUnderover;
             p->m_bUnderStretched = 1;
             return Rows(p, {u"n", u"k"});
         }},
        {"IntegralSub", [] { return Rows(new CEditIntegralSub, {u"C"}); }},
        {"IntegralSubsup",
         [] {
             return Rows(new CEditIntegralSubsup, {u"b", u"a"});
         }},
        {"MathCyukai", [] { return Rows(new CEditMathCyukai, {u"x"}); }},
    };
}

} // namespace

// Each class, inside a formula with a bare sum and integral beside it, stores and loads back
// to a tree that stores the same bytes again.
TEST(FormulaArchive, EveryClassReloadsToTheSameTree) {
    for (const Sample& s : Samples()) {
        // Adds the sample's name to any failure in this pass of the loop, since all classes share
        // the same checks.
        SCOPED_TRACE(s.name);
        std::unique_ptr<CEditMath> pMath(new CEditMath);
        pMath->AppendChild(new CEditSigma);
        pMath->AppendChild(new CEditIntegral);
        pMath->AppendChild(s.make());
        // Adds the closing node, which makes four children: sum, integral, the sample at index 2
        // and this one.
        CloseRow(pMath.get());
        std::vector<BYTE> first = Store(pMath.get());
        std::unique_ptr<CObject> pLoaded(Load(first));
        ASSERT_TRUE(pLoaded);
        auto* pCopy = dynamic_cast<CEditMath*>(pLoaded.get());
        ASSERT_TRUE(pCopy);
        ASSERT_EQ(pCopy->GetChildCount(), 4);
        EXPECT_EQ(pCopy->GetChildAt(2)->GetRuntimeClass(), pMath->GetChildAt(2)->GetRuntimeClass());
        // The parent link must lead to the loaded formula, not to the one that was stored.
        EXPECT_EQ(pCopy->GetChildAt(2)->GetParent(), pCopy);
        // Compares all stored data at once, including fields no test names. A field that is never
        // written would be absent from both sides and pass unnoticed, so OwnFieldsSurvive reads
        // values directly.
        EXPECT_EQ(Store(pCopy), first);
    }
}

TEST(FormulaArchive, OwnFieldsSurvive) {
    std::unique_ptr<CEditFenced> pFence(new CEditFenced);
    pFence->m_Open.SetText(u"{");
    pFence->m_Close.SetText(u"");
    pFence->m_nExtraHeight = 40;
    AddRow(pFence.get(), u"x");
    std::vector<BYTE> bytes = Store(pFence.get());
    std::unique_ptr<CObject> pLoaded(Load(bytes));
    auto* pCopy = dynamic_cast<CEditFenced*>(pLoaded.get());
    ASSERT_TRUE(pCopy);
    EXPECT_EQ(pCopy->m_Open.GetText(), u"{");
    EXPECT_TRUE(pCopy->m_Close.GetText().IsEmpty());
    EXPECT_EQ(pCopy->m_nExtraHeight, 40);
    ASSERT_EQ(pCopy->GetChildCount(), 2);
    EXPECT_EQ(pCopy->GetChildAt(0)->GetText(), u"x");
    // The text row is followed by a line break node, hence two children for one added row.
    EXPECT_EQ((DWORD)pCopy->GetChildAt(1)->GetType(), NodeCode::EditMathCR);

    std::unique_ptr<CEditMatrix> pMatrix(new CEditMatrix);
    // Sets the row and column counts and creates the 2 x 3 = 6 empty cells in one call.
    pMatrix->AppendEmptyArgs(2, 3);
    pMatrix->m_nColumnGap = 120;
    pMatrix->SetAlignment(0);
    bytes = Store(pMatrix.get());
    // Frees the loaded fence, so pCopy must not be used from here on.
    pLoaded.reset(Load(bytes));
    auto* pM = dynamic_cast<CEditMatrix*>(pLoaded.get());
    ASSERT_TRUE(pM);
    EXPECT_EQ(pM->m_nRows, 2);
    EXPECT_EQ(pM->m_nColumns, 3);
    EXPECT_EQ(pM->m_nColumnGap, 120);
    EXPECT_EQ(pM->GetAlignment(), 0);
    // Only the six cells come back; unlike the fence, the matrix has no closing node among its
    // children.
    EXPECT_EQ(pM->GetChildCount(), 6);
}

// The stored forms begin with the class's own fields, in their order.
TEST(FormulaArchive, UnderoverAndMatrixStartWithThreeInts) {
    CEditUnderover uo;
    // Consecutive values, 1 to 3 here and 4 to 6 in the matrix, make a swapped or misplaced field
    // show up in the checks below.
    uo.m_bOverStretched = 1;
    uo.m_bBaseStretched = 2;
    uo.m_bUnderStretched = 3;
    CEditMatrix m;
    m.m_nRows = 4;
    m.m_nColumns = 5;
    m.m_nColumnGap = 6;
    // The first pair spells out its type and the second takes it over, so both nodes are handled
    // as CObject pointers. The number is the value expected in the first int.
    for (auto [pNode, first] : {std::pair<CObject*, int>{&uo, 1}, {&m, 4}}) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // Calling Serialize directly, rather than WriteObject, puts no class tag in front, so
            // the node's own fields start at offset 0.
            pNode->Serialize(ar);
            ar.Close();
        }
        file.SeekToBegin();
        int32_t v[3];
        // Reads just the first 12 bytes; whatever the node stores after its three ints is not
        // looked at.
        file.Read(v, sizeof v);
        EXPECT_EQ(v[0], first);
        EXPECT_EQ(v[1], first + 1);
        EXPECT_EQ(v[2], first + 2);
    }
}
