// Type codes of the sheet and formula nodes. The high bits classify a node, the whole value
// names its class; code tests compare whole values or masks, never the low bits alone.
#pragma once

#include <cstdint>

namespace NodeBits {
// Occupies the sign bit of a 32-bit int, so codes holding it must be compared as unsigned.
constexpr uint32_t Kanbun = 0x80000000u;
constexpr uint32_t QuestionNumber = 0x40000000u;
constexpr uint32_t Container = 0x20000000u;
// EditCR, EditKanCR and EditMathCR carry this bit and Character too, so a test for Character alone
// also accepts line breaks.
constexpr uint32_t LineBreak = 0x10000000u;
constexpr uint32_t Formula = 0x02000000u;
constexpr uint32_t Character = 0x01000000u;
constexpr uint32_t LargeOperator = 0x00800000u;
constexpr uint32_t InlineAnswer = 0x00400000u;
// Set in each code below, so it can't tell two of them apart.
constexpr uint32_t DocumentNode = 0x00001000u;
} // namespace NodeBits

namespace NodeCode {
constexpr uint32_t EditChar = 0x01001001u;
constexpr uint32_t EditCR = 0x11001002u;
constexpr uint32_t EditSentence = 0x20001002u;
constexpr uint32_t EditRuby = 0x20001003u;
constexpr uint32_t EditGraphic = 0x00001004u;
constexpr uint32_t EditObject = 0x00001005u;
constexpr uint32_t EditFloat = 0x20001006u;
// Has no Container bit, though EditCell does: a Container mask finds the cells but not the table.
constexpr uint32_t EditTable = 0x00001007u;
constexpr uint32_t EditCell = 0x20001008u;
constexpr uint32_t EditPrint = 0x00001009u;
constexpr uint32_t EditDmonno = 0x4000100au;
constexpr uint32_t EditMonno = 0x4000100bu;
// Built from 0x20000000, 0x00400000 and 0x00001000, so it is a container, an inline answer and a
// document node at once, with 0x0c left as its own number.
constexpr uint32_t EditCyukai = 0x2040100cu;
constexpr uint32_t EditKimeiran = 0x2000100du;
constexpr uint32_t EditGai = 0x2000100eu;
constexpr uint32_t EditHaiten = 0x0000100fu;
constexpr uint32_t EditKaiPage = 0x20001010u;
constexpr uint32_t EditKan = 0xa0001011u;
constexpr uint32_t EditKanChar = 0x81001012u;
constexpr uint32_t EditKanCR = 0x91001013u;
constexpr uint32_t EditKunten = 0xa0001014u;
constexpr uint32_t EditOkurigana = 0xa0001016u;
// Equal to EditEditKan, so the code can't separate the two, and a switch with a case for each does
// not compile.
constexpr uint32_t EditEdit = 0x20001017u; // also CEditEditKan
constexpr uint32_t EditEditKan = 0x20001017u;
constexpr uint32_t EditRubyText = 0x20001018u;
constexpr uint32_t EditRubyBase = 0x20001019u;
constexpr uint32_t EditKasen = 0x2000101au;
// Lacks the Formula bit, which EditMath carries, so a Formula mask passes over this node.
constexpr uint32_t EditEditMath = 0x2000101bu;

constexpr uint32_t EditMathChar = 0x03001020u;
constexpr uint32_t EditMathCR = 0x13001021u;
// Shares its low half 0x1021 with EditMathCR; only the high halves differ, 0x2200 against 0x1300.
constexpr uint32_t EditFrac = 0x22001021u;
constexpr uint32_t EditRoot = 0x22001022u;
constexpr uint32_t EditSqrt = 0x22001023u;
constexpr uint32_t EditSub = 0x22001024u;
constexpr uint32_t EditSuper = 0x22001025u;
constexpr uint32_t EditSubsup = 0x22001026u;
constexpr uint32_t EditPresub = 0x22001027u;
constexpr uint32_t EditPresuper = 0x22001028u;
constexpr uint32_t EditPresubPresup = 0x22001029u;
constexpr uint32_t EditMulti = 0x2200102au;
constexpr uint32_t EditUnder = 0x2200102bu;
constexpr uint32_t EditOver = 0x2200102cu;
constexpr uint32_t EditUnderover = 0x2200102du;
constexpr uint32_t EditLongdiv = 0x2200102eu;
constexpr uint32_t EditFenced = 0x2200102fu;
constexpr uint32_t EditMatrix = 0x22001030u;
constexpr uint32_t EditMath = 0x22001031u;
constexpr uint32_t EditPresubSub = 0x22001032u;
constexpr uint32_t EditOPresubSub = 0x22001033u;
constexpr uint32_t EditOver2 = 0x22001034u;
constexpr uint32_t EditUnder2 = 0x22001035u;
constexpr uint32_t EditUnderover2 = 0x22001036u;
constexpr uint32_t EditOUnderover = 0x22001037u;
// The plain operator is a Character, while EditIntegralSub and the other forms with limits are
// Containers; LargeOperator is set in both kinds.
constexpr uint32_t EditIntegral = 0x0380103au;
constexpr uint32_t EditSigma = 0x0380103bu;
constexpr uint32_t EditIntegralSub = 0x2280103cu;
constexpr uint32_t EditIntegralSubsup = 0x2280103du;
constexpr uint32_t EditSigmaSub = 0x2280103eu;
constexpr uint32_t EditSigmaSubsup = 0x2280103fu;
constexpr uint32_t EditSigmaUnder = 0x22801040u;
constexpr uint32_t EditSigmaUnderover = 0x22801041u;
constexpr uint32_t EditMathCyukai = 0x22401042u;
} // namespace NodeCode
