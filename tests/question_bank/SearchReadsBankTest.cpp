// The demo bank as the search reaches it: the settings the setup program writes lead the path
// manager to the bank and the data CD, and give the database controller its key; with a wrong
// key the controller reports the database error.
#include "tests/question_bank/BankTestUtil.h"
#include "tests/question_search/SearchTestUtil.h"

#include <cstdlib>

namespace {

class SearchReadsBank : public searchtest::SearchTest {
protected:
    std::string LastMessage() const {
        const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
        return box ? ::Utf8(box->text) : std::string();
    }
    // The first text of a part row, read as the search reads it.
    static std::string MainPart(CMdbController* db, int table, int id, int source) {
        CString condition;
        condition.Format("WHERE M%02dMKEY=%d AND M%02dMSEQ=0", table, id, table);
        _RecordsetPtr rs;
        if (!db->OpenTable(rs, condition, table, source, 1) || rs->GetadoEOF()) return std::string();
        _variant_t text;
        db->ReadMainPart(&text, rs, 0, table);
        return text.vt == VT_BSTR ? banktest::Utf8(std::u16string((const char16_t*)text.bstrVal))
                                  : std::string();
    }
};

} // namespace

TEST_F(SearchReadsBank, ThroughTheSettingsOfTheSetupAndNotWithAWrongKey) {
    std::filesystem::create_directories(Tmp("inst"));
    const std::string setup = std::string(QM_BANK_SETUP) + " --program-folder " + Tmp("inst") + " >/dev/null";
    ASSERT_EQ(std::system(setup.c_str()), 0);
    setenv("QM_CD_ROOTS", (banktest::DemoBank() + "cd").c_str(), 1);

    CPathManager* paths = CPathManager::GetInstance();
    ASSERT_TRUE(paths->InitPaths());
    EXPECT_EQ(std::string(paths->GetKeyDbPath()), banktest::DemoBank() + "UlmarcKEY.mdb");
    CMdbController* db = CMdbController::GetInstance();
    ASSERT_TRUE(db->Open());
    _RecordsetPtr books;
    ASSERT_TRUE(db->OpenTable(books, "", 10, 0, 1));
    EXPECT_EQ(books->GetRecordCount(), 3);
    // A question of the installed data, a nine-series one in the key database, one of the CD.
    EXPECT_EQ(MainPart(db, 50, 11000001, 0).rfind("<dno/>", 0), 0u);
    EXPECT_EQ(MainPart(db, 40, 11090001, 0).rfind("<dno/>", 0), 0u);
    ASSERT_TRUE(paths->LocateDataCd(12, "CD 12"));
    EXPECT_EQ(MainPart(db, 50, 12000101, 1).rfind("<dno/>", 0), 0u);
    EXPECT_EQ(MainPart(db, 50, 12000101, 0), "");
    EXPECT_EQ(LastMessage(), "");
    CMdbController::ReleaseInstance();
    CPathManager::ReleaseInstance();

    // Another key in the setting: the open fails with the database error, which names no key.
    searchtest::SetValue(HKEY_CURRENT_USER, searchtest::kProductDatabase, "Password", "11111111");
    ASSERT_TRUE(CPathManager::GetInstance()->InitPaths());
    EXPECT_THROW(CMdbController::GetInstance()->Open(), _com_error);
    EXPECT_EQ(LastMessage(),
              "DB Run-time error '-2147467259 (80004005)'\n\nfile is encrypted or is not a database\n\n");
    EXPECT_EQ(LastMessage().find("11111111"), std::string::npos);
}
