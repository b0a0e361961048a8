// The question-ID lists of the header, both versions, as the editor and the search write them.
#include "storage/QuestionIdText.h"
#include "tests/storage/support/SheetDump.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both parsers have this signature, so one table can drive them.
typedef void (*Parser)(const CStringW&, std::vector<MONDAI_ID_NODE*>&);

// Writes each record as kind, colon, six keys, id, sub-id and extra number, with a space after it,
// such as "1:998,0,0,0,0,0,123,45,2 ". The parser hands over records that the caller owns, so each
// is deleted once written.
std::string Records(const char16_t* text, Parser parse) {
    std::vector<MONDAI_ID_NODE*> list;
    parse(CStringW(text), list);
    std::string s;
    for (MONDAI_ID_NODE* r : list) {
        s += std::to_string(r->m_nKind) + ":";
        for (int k : r->m_nKey) s += std::to_string(k) + ",";
        s += std::to_string(r->m_nQuestionId) + "," + std::to_string(r->m_nSubId) + "," +
             std::to_string(r->m_nModified) + " ";
        delete r;
    }
    return s;
}

struct Case {
    Parser parse;
    const char* name;
    const char16_t* text;
    const char* records;
};

} // namespace

TEST(QuestionIdText, BothVersions) {
    // A version-1 key is 13 digits, eight for the id and five for the sub-id: 0000012300045 is 123
    // and 45. A version-2 record is nine numbers: six keys, id, sub-id and extra. In both, a
    // number missing at the end reads as 0, and a line break separates records as a comma does.
    const Case cases[] = {
        {ParseQuestionIdsV1, "empty", u"", ""},
        {ParseQuestionIdsV1, "one record", u"0000000100001,0,", "1:998,0,0,0,0,0,1,1,0 "},
        {ParseQuestionIdsV1, "without the last comma", u"0000000100001,0", "1:998,0,0,0,0,0,1,1,0 "},
        {ParseQuestionIdsV1, "two records run together", u"0000012300045,2,0000067800001,0,",
         "1:998,0,0,0,0,0,123,45,2 1:998,0,0,0,0,0,678,1,0 "},
        {ParseQuestionIdsV1, "the search's lines", u"\r\n0000012300045,1\r\n0000067800001,0\r\n",
         "1:998,0,0,0,0,0,123,45,1 1:998,0,0,0,0,0,678,1,0 "},
        {ParseQuestionIdsV1, "spaces ignored", u" 00000123 00045 , 2 ,", "1:998,0,0,0,0,0,123,45,2 "},
        {ParseQuestionIdsV1, "a key with no extra number", u"0000012300045", "1:998,0,0,0,0,0,123,45,0 "},
        // Too short a key holds no question id: the record stays unregistered instead of
        // repeating the record before it.
        {ParseQuestionIdsV1, "a short key after a full one", u"0000012300045,2,12345,1,",
         "1:998,0,0,0,0,0,123,45,2 1:999,0,0,0,0,0,-1,-1,1 "},
        {ParseQuestionIdsV1, "a short key alone", u"7,0,", "1:999,0,0,0,0,0,-1,-1,0 "},
        {ParseQuestionIdsV2, "empty", u"", ""},
        {ParseQuestionIdsV2, "the editor's form", u"1,2,0,0,0,0,1234,0,0,3,4,5,6,7,8,99,1,1,",
         "2:1,2,0,0,0,0,1234,0,0 2:3,4,5,6,7,8,99,1,1 "},
        {ParseQuestionIdsV2, "the search's lines", u"\r\n1,2,0,0,0,0,1234,0,0\r\n3,4,5,6,7,8,99,1,1\r\n",
         "2:1,2,0,0,0,0,1234,0,0 2:3,4,5,6,7,8,99,1,1 "},
        {ParseQuestionIdsV2, "an unfinished record", u"1,2,0,0,0,0,1234", "2:1,2,0,0,0,0,1234,0,0 "},
        {ParseQuestionIdsV2, "empty fields inside a record count", u"1,,3,0,0,0,5,6,7,",
         "2:1,0,3,0,0,0,5,6,7 "},
    };
    // The name is added to a mismatch, and EXPECT lets the remaining cases run.
    for (const Case& c : cases) EXPECT_EQ(Records(c.text, c.parse), c.records) << c.name;
}
