// The demo's settings: written where they are missing, kept where they are set, the bank's folder
// replaced on request; and the setup program that writes them.
#include "platform/registry/Registry.h"
#include "question_search/bank/BankSetup.h"
#include "tests/storage/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace {

// Ends in a backslash so that a section name such as Path can be appended directly.
const char kProduct[] = "Software\\Orvane Pellomark\\Ulmarc\\";

// A store of its own for the test, with the given values set first: "Section\Name" in the
// user's hive, "machine:Section\Name" in the machine's.
std::string FreshStore(const std::map<std::string, std::string>& preset = {}) {
    const std::string file = storagetest::FreshFolder() + "registry";
    // Programs started through std::system inherit this variable, so the setup program works on
    // the same store as the registry calls in the test. The last argument makes each call replace
    // the store chosen before.
    setenv("QM_REGISTRY_FILE", file.c_str(), 1);
    for (const auto& [where, value] : preset) {
        const bool machine = where.rfind("machine:", 0) == 0;
        const std::string name = machine ? where.substr(8) : where;
        // "machine:Path\InstPath" loses its eight-character prefix, then splits at the backslash
        // into the section Path and the value InstPath.
        const size_t slash = name.find('\\');
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyA(machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                                (kProduct + name.substr(0, slash)).c_str(), &key),
                  ERROR_SUCCESS);
        // The size of a REG_SZ value includes its closing NUL, hence the extra one. An empty
        // preset is therefore a value that exists with empty text, which differs from one never
        // set.
        RegSetValueExA(key, name.substr(slash + 1).c_str(), 0, REG_SZ, (const BYTE*)value.c_str(),
                       (DWORD)value.size() + 1);
        RegCloseKey(key);
    }
    return file;
}

// "Section\Name" -> its text in the user's hive; absent values are left out.
std::map<std::string, std::string> Settings() {
    // Only the user's hive is read, so a value preset for the machine never appears in the result.
    // That lets the tests tell a value that was written from one that was merely found.
    std::map<std::string, std::string> out;
    for (const char* name : {"Path\\InstPath", "Path\\EditPath", "Path\\MdbPath", "Database\\Password"}) {
        const std::string n = name;
        const size_t slash = n.find('\\');
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, (kProduct + n.substr(0, slash)).c_str(), 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            continue;
        char text[512];
        // The query overwrites size with the length it read, so it has to be set to the full
        // buffer again for each name.
        DWORD type = 0, size = sizeof text;
        if (RegQueryValueExA(key, n.substr(slash + 1).c_str(), nullptr, &type, (BYTE*)text, &size) ==
            ERROR_SUCCESS) {
            EXPECT_EQ(type, (DWORD)REG_SZ) << n;
            out[n] = text;
        }
        // Closes the key whether or not the value was found; the continue above skips this because
        // no key was opened.
        RegCloseKey(key);
    }
    return out;
}

// A missing file and an empty one both read as an empty string.
std::string TextOf(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(BankSetup, WritesWhatIsMissingAndKeepsWhatIsSet) {
    const struct {
        const char* name;
        std::map<std::string, std::string> preset;
        bool replaceBank;
        std::map<std::string, std::string> expected;
        // The names the call reports as written, in order, since vectors compare element by
        // element. Values that were kept must not be listed.
        std::vector<std::string> written;
    } cases[] = {
        {"an empty store",
         {},
         false,
         {{"Path\\InstPath", "/opt/ulmarc"},
          {"Path\\EditPath", "/opt/ulmarc"},
          {"Path\\MdbPath", "/srv/bank"},
          {"Database\\Password", "12345678"}},
         {"Path\\InstPath", "Path\\EditPath", "Path\\MdbPath", "Database\\Password"}},
        {"set values stay, an empty one counts as missing",
         {{"Path\\InstPath", "/usr/local/ulmarc"},
          {"Path\\EditPath", ""},
          {"Database\\Password", "87654321"}},
         false,
         {{"Path\\InstPath", "/usr/local/ulmarc"},
          {"Path\\EditPath", "/opt/ulmarc"},
          {"Path\\MdbPath", "/srv/bank"},
          {"Database\\Password", "87654321"}},
         {"Path\\EditPath", "Path\\MdbPath"}},
        {"another bank replaces the folder and nothing else",
         {{"Path\\MdbPath", "/old/bank"}, {"Database\\Password", "87654321"}},
         true,
         {{"Path\\InstPath", "/opt/ulmarc"},
          {"Path\\EditPath", "/opt/ulmarc"},
          {"Path\\MdbPath", "/srv/bank"},
          {"Database\\Password", "87654321"}},
         {"Path\\InstPath", "Path\\EditPath", "Path\\MdbPath"}},
        {"what the machine sets counts as set",
         {{"machine:Path\\InstPath", "/usr/local/ulmarc"}, {"machine:Database\\Password", "87654321"}},
         false,
         {{"Path\\EditPath", "/opt/ulmarc"}, {"Path\\MdbPath", "/srv/bank"}},
         {"Path\\EditPath", "Path\\MdbPath"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps one case's settings from counting as already set in the
        // next.
        FreshStore(c.preset);
        BankSetupValues v;
        v.programFolder = "/opt/ulmarc/";
        // The extra slashes here and on the program folder must be gone from the stored values:
        // "/srv/bank//" is expected back as "/srv/bank".
        v.bankFolder = "/srv/bank//";
        v.password = "12345678";
        v.replaceBank = c.replaceBank;
        EXPECT_EQ(WriteBankSettings(v), c.written);
        EXPECT_EQ(Settings(), c.expected);
    }
    // The search would read the machine's folder, not the one written: refused, nothing written.
    FreshStore({{"machine:Path\\MdbPath", "/old/bank"}});
    BankSetupValues v;
    v.programFolder = "/opt/ulmarc";
    v.bankFolder = "/srv/bank";
    v.password = "12345678";
    v.replaceBank = true;
    EXPECT_THROW(WriteBankSettings(v), std::runtime_error);
    // The other three settings were missing too, so an empty result shows that the conflict is
    // found before the first write.
    EXPECT_TRUE(Settings().empty());
}

TEST(BankSetup, TheProgramWritesTheDemoSettingsAndRefusesABadPasswordFile) {
    const std::string folder = storagetest::FreshFolder();
    const std::string store = FreshStore();
    // Neither a bank nor a password file is given, so both come from the defaults. Error output
    // goes to the same file, which each run empties first.
    const std::string run =
        std::string(QM_BANK_SETUP) + " --program-folder /opt/ulmarc >" + folder + "out 2>&1";
    // The compiled-in defaults: the demo bank and its password.
    ASSERT_EQ(std::system(run.c_str()), 0);
    std::map<std::string, std::string> set = Settings();
    EXPECT_EQ(set["Path\\MdbPath"], QM_BANK_FOLDER);
    // The macro is a string literal and joins with "/password" at compile time. getline drops the
    // line end, leaving just the digits to compare.
    std::ifstream password(QM_BANK_SOURCES "/password");
    std::string digits;
    std::getline(password, digits);
    EXPECT_EQ(set["Database\\Password"], digits);
    EXPECT_EQ(set["Path\\InstPath"], "/opt/ulmarc");
    // Word's class key, which the sheet editor looks for.
    HKEY word = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Word.Application", 0, KEY_READ, &word), ERROR_SUCCESS);
    if (word) RegCloseKey(word);
    EXPECT_NE(TextOf(folder + "out").find("wrote HKEY_CLASSES_ROOT\\Word.Application"), std::string::npos);

    // Pointed at another bank: only the folder changes; run again, nothing is written.
    const std::string other =
        std::string(QM_BANK_SETUP) + " --bank " + folder + "other >" + folder + "out 2>&1";
    ASSERT_EQ(std::system(other.c_str()), 0);
    EXPECT_EQ(Settings()["Path\\MdbPath"], folder + "other");
    EXPECT_EQ(Settings()["Database\\Password"], digits);
    ASSERT_EQ(std::system(run.c_str()), 0);
    // The first command again, without a bank: the folder set by the previous run is kept rather
    // than returned to the default. Empty output also means the Word key was found and not written
    // a second time.
    EXPECT_EQ(TextOf(folder + "out"), "");

    // A password file that is not one line of eight digits writes nothing.
    FreshStore();
    // One digit short, a second line after a good one, and eight characters that are not digits.
    // The three runs share one store, so it must still be empty after the last.
    for (const char* text : {"1234567\n", "12345678\n99\n", "abcdefgh\n"}) {
        SCOPED_TRACE(text);
        std::ofstream(folder + "password") << text;
        const std::string bad =
            std::string(QM_BANK_SETUP) + " --password-file " + folder + "password >" + folder + "out 2>&1";
        // Failure shows in the exit status as well as in the message, so a script calling the
        // program can notice it.
        EXPECT_NE(std::system(bad.c_str()), 0);
        EXPECT_NE(TextOf(folder + "out").find("qm_bank_setup: "), std::string::npos);
        EXPECT_TRUE(Settings().empty());
    }
    // An option without its value is refused too.
    EXPECT_NE(std::system((std::string(QM_BANK_SETUP) + " --bank >/dev/null 2>&1").c_str()), 0);
    std::remove(store.c_str());
}
