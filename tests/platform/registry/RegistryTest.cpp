// The registry store: keys and typed values under the roots, kept in one file that every change
// replaces whole, shared with other processes, and a damaged file set aside.
#include <gtest/gtest.h>

#include "platform/registry/Registry.h"

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Gives a test its own empty directory, named after the test, and points the store at a file in it
// through the environment.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("QM_TEST_TMP");
        // An unset and an empty QM_TEST_TMP both fall back to /tmp.
        dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
        // The folder "sub" is not made here, so the first write to the store has to create it.
        file = dir + "/sub/registry";
        // The final 1 overwrites the value an earlier test in the same process left behind.
        setenv("QM_REGISTRY_FILE", file.c_str(), 1);
    }
    std::string Read() const {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Opens the key, making it if needed. A failure is reported but does not stop the test, and
    // the caller then gets whatever is in k, at first null. The caller closes the handle.
    HKEY Create(HKEY root, const char* path) {
        HKEY k = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        return k;
    }
    std::string dir, file;
};

} // namespace

TEST_F(RegistryTest, ValuesKeepTheirTypeAndExactSize) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Orvane Pellomark\\Sabrel\\Options");
    const DWORD one = 1;
    const BYTE rect[16] = {1, 0, 0, 0, 2, 0, 0, 0, 250, 0, 0, 0, 255, 255, 255, 255};
    const char text[] = "\x83\x65\x83\x58\x83\x67"; // テスト in cp932
    ASSERT_EQ(RegSetValueExA(k, "Maximized", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(k, "InitialRect", 0, REG_BINARY, rect, 16), ERROR_SUCCESS);
    // sizeof counts the terminating zero, so 7 bytes are stored, and the case list below expects
    // the same 7 back.
    ASSERT_EQ(RegSetValueExA(k, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    RegCloseKey(k);
    // As another process would see it: from the file.
    setenv("QM_REGISTRY_FILE", (dir + "/other").c_str(), 1);
    setenv("QM_REGISTRY_FILE", file.c_str(), 1);
    // The path is spelled in other letter case than at its creation, and must still find the key.
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, "software\\orvane pellomark\\SABREL\\options", 0, KEY_READ, &k),
        ERROR_SUCCESS);
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"Maximized", REG_DWORD, {1, 0, 0, 0}},
        {"InitialRect", REG_BINARY, std::vector<BYTE>(rect, rect + 16)},
        {"Name", REG_SZ, std::vector<BYTE>(text, text + sizeof text)},
    };
    // Three reads for a value: with no buffer to learn the type and size, with a buffer one byte
    // short, and with an exact one. For "Maximized" that means a size of 4, then a refusal at 3,
    // then success at 4.
    for (const Case& c : cases) {
        DWORD type = 0, size = 0;
        ASSERT_EQ(RegQueryValueExA(k, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        ASSERT_EQ(size, c.bytes.size()) << c.name;
        std::vector<BYTE> got(size);
        // A separate variable, because the call may write the needed size back into it; size stays
        // exact for the last read.
        DWORD small = size - 1;
        EXPECT_EQ(RegQueryValueExA(k, c.name, nullptr, &type, got.data(), &small), ERROR_MORE_DATA) << c.name;
        EXPECT_EQ(RegQueryValueExA(k, c.name, nullptr, &type, got.data(), &size), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(got, c.bytes) << c.name;
    }
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(k, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
    // The file is text: the Japanese name is readable in it.
    EXPECT_NE(Read().find("\"Name\"=\"テスト\""), std::string::npos);
    // A DWORD is written as eight hex digits, padded with zeros.
    EXPECT_NE(Read().find("\"Maximized\"=dword:00000001"), std::string::npos);
}

// The keys are made as b, A, c and come back as A, b, c, while the values z, y keep the order they
// were set in. The same keys then serve to show what the deleting calls accept.
TEST_F(RegistryTest, KeysEnumerateInNameOrderAndValuesInTheOrderMade) {
    HKEY root = Create(HKEY_CLASSES_ROOT, "Test");
    for (const char* n : {"b", "A", "c"}) RegCloseKey(Create(root, n));
    // The length 2 is the letter and its terminating zero.
    for (const char* n : {"z", "y"})
        RegSetValueExA(root, n, 0, REG_SZ, reinterpret_cast<const BYTE*>("v"), 2);
    std::vector<std::string> keys, values;
    char name[64];
    for (DWORD i = 0;; ++i) {
        // The count goes in as the buffer's size and comes out as the name's length, so it has to
        // be set again before the next call.
        DWORD n = sizeof name;
        // The index runs until the call fails. An early error therefore ends the loop as well, and
        // shows up as a short list in the comparisons below.
        if (RegEnumKeyExA(root, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        keys.push_back(name);
    }
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        if (RegEnumValueA(root, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        values.push_back(name);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(values, (std::vector<std::string>{"z", "y"}));
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Test"), ERROR_ACCESS_DENIED); // it has subkeys
    // "b" has no subkeys, so the plain delete that was refused for "Test" works on it.
    EXPECT_EQ(RegDeleteKeyA(root, "b"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(root, "z"), ERROR_SUCCESS);
    RegCloseKey(root);
    // "Test" still holds A and c here; the tree delete takes them along with the key itself.
    EXPECT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "Test"), ERROR_SUCCESS);
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Test", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, DefaultValuesOfSubkeysAsStrings) {
    // No key of this path exists yet: the one call makes the whole chain. That is how
    // "Gorvan.Document\\shell" comes to exist without a default value for the second query.
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "Gorvan.Document\\shell\\open\\command", REG_SZ,
                           "/opt/GORVAN.EXE %1", 0),
              ERROR_SUCCESS);
    char buf[64];
    LONG n = sizeof buf;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "Gorvan.Document\\shell\\open\\command", buf, &n),
              ERROR_SUCCESS);
    EXPECT_STREQ(buf, "/opt/GORVAN.EXE %1");
    // The first query replaced n with the length of its string, so the full buffer size is given
    // again.
    n = sizeof buf;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "Gorvan.Document\\shell", buf, &n), ERROR_SUCCESS);
    EXPECT_STREQ(buf, ""); // a key without a default value reads as empty
}

// The handle k stays open while the file is replaced from outside. The next open must find the new
// key, and the next write through k must add to the new content instead of putting back the old.
TEST_F(RegistryTest, ChangesOfAnotherProcessAreSeenAndNothingIsLeftHalfWritten) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\X");
    const DWORD v = 7;
    RegSetValueExA(k, "A", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
    // Another process writes the file in between.
    std::string text = Read();
    // Spelled the way the store writes it: a section line with the full key path, then one line
    // for the value.
    text += "\n[HKEY_CURRENT_USER\\Software\\Y]\n\"B\"=dword:00000009\n";
    {
        // The inner block closes the stream, so the text is fully written before the rename.
        std::ofstream out(file + ".new");
        out << text;
    }
    // A rename swaps the whole file at once, so a reader meets either the old text or the new one.
    ASSERT_EQ(std::rename((file + ".new").c_str(), file.c_str()), 0);
    HKEY y = nullptr;
    // This process had already used the store, so finding Y shows that the replaced file was read.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Y", 0, KEY_READ, &y), ERROR_SUCCESS);
    RegCloseKey(y);
    RegSetValueExA(k, "C", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
    RegCloseKey(k);
    EXPECT_NE(Read().find("\"B\"=dword:00000009"), std::string::npos); // kept while writing C
    EXPECT_NE(Read().find("\"C\"=dword:00000007"), std::string::npos);
    // grep gives 0 when it finds a match, so the expected false means that no name containing
    // "tmp" remains beside the store.
    EXPECT_EQ(std::system(("ls '" + dir + "/sub' | grep -q tmp").c_str()) == 0, false);
}

// Held writes: the file stays as it was until the release, which replaces it once with every
// change, or leaves it alone when the changes undid themselves.
TEST_F(RegistryTest, HeldWritesReplaceTheStoreOnceAndOnlyWhenItChanged) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\App\\Bars");
    const DWORD one = 1, two = 2;
    RegSetValueExA(k, "Visible", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    RegCloseKey(k);
    const std::string before = Read();
    // The inode tells a replaced file from an untouched one even when both have the same text.
    struct stat st0 {};
    ASSERT_EQ(::stat(file.c_str(), &st0), 0);
    // Both tests are needed: the inode catches a replacement by identical text, and the comparison
    // catches a change written in place.
    auto unchanged = [&]() {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 && st.st_ino == st0.st_ino && Read() == before;
    };
    // A section emptied and written again alike, as a bar layout is saved.
    auto rewrite = [&](DWORD value) {
        // Deletes the section through its parent and builds it anew with the given value. With 1
        // the result equals what was there before; with 2 it differs.
        HKEY app = nullptr;
        // A failed ASSERT leaves just this lambda, not the test.
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\App", 0, KEY_ALL_ACCESS, &app), ERROR_SUCCESS);
        ASSERT_EQ(RegDeleteTreeA(app, "Bars"), ERROR_SUCCESS);
        RegCloseKey(app);
        HKEY bars = Create(HKEY_CURRENT_USER, "Software\\App\\Bars");
        RegSetValueExA(bars, "Visible", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
        RegCloseKey(bars);
        EXPECT_TRUE(unchanged()); // nothing written while held
    };
    {
        CRegHeldWrites held;
        rewrite(one);
        // Destroyed before held, so its release still falls within the outer hold. The outer
        // release comes last, and finds the content equal to the file's.
        CRegHeldWrites inner; // pairs nest
        rewrite(one);
    }
    EXPECT_TRUE(unchanged());

    // The plain calls this time, so that the result of the release can be checked. Visible goes
    // from 1 to 2 and a new key is added, so there is something to write.
    RegHoldWrites();
    rewrite(two);
    HKEY more = Create(HKEY_CURRENT_USER, "Software\\App\\Settings");
    RegSetValueExA(more, "Pages", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4);
    DWORD read = 0, type = 0, cb = 4;
    ASSERT_EQ(RegQueryValueExA(more, "Pages", nullptr, &type, reinterpret_cast<BYTE*>(&read), &cb),
              ERROR_SUCCESS);
    EXPECT_EQ(read, two); // this process reads what it holds
    RegCloseKey(more);
    // Closing the keys must not write the held changes out either.
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(RegReleaseWrites(), ERROR_SUCCESS);
    struct stat st1 {};
    ASSERT_EQ(::stat(file.c_str(), &st1), 0);
    // A new inode shows that the file was replaced and not rewritten in place.
    EXPECT_NE(st1.st_ino, st0.st_ino);
    const std::string after = Read();
    EXPECT_NE(after.find("\"Visible\"=dword:00000002"), std::string::npos);
    EXPECT_NE(after.find("\"Pages\"=dword:00000002"), std::string::npos);
    EXPECT_EQ(std::system(("ls '" + dir + "/sub' | grep -q tmp").c_str()) == 0, false);
    // Unheld writes go to the file at once again.
    HKEY k2 = Create(HKEY_CURRENT_USER, "Software\\App\\Bars");
    RegSetValueExA(k2, "Visible", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    RegCloseKey(k2);
    EXPECT_NE(Read().find("\"Visible\"=dword:00000001"), std::string::npos);
}

TEST_F(RegistryTest, ADamagedStoreIsSetAsideAndANewOneBegins) {
    // Nothing has been written through the registry yet, so the folder has to be made by hand.
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "/sub'").c_str()), 0);
    {
        std::ofstream out(file);
        // "zz" is not hexadecimal, which makes the value unreadable.
        out << "[HKEY_CURRENT_USER\\Software]\n\"A\"=dword:zz\n";
    }
    HKEY k = nullptr;
    // The key's own section line is well formed, yet the key is not found: one bad value discards
    // the whole file.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    struct stat st {};
    EXPECT_EQ(::stat((file + ".damaged").c_str(), &st), 0);
    // The old name is free again after the damaged file was set aside, and the new store is
    // written there.
    k = Create(HKEY_CURRENT_USER, "Software\\Fresh");
    RegCloseKey(k);
    EXPECT_NE(Read().find("Fresh"), std::string::npos);
}

TEST_F(RegistryTest, TheStoreLivesInTheUsersConfigurationFolderUnlessTestsSayOtherwise) {
    unsetenv("QM_REGISTRY_FILE");
    // With the override unset, the path is built from this variable. Setting the override again
    // below wins over it, although XDG_CONFIG_HOME is still set.
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    EXPECT_EQ(RegGetStoreFile(), dir + "/orvane/registry");
    setenv("QM_REGISTRY_FILE", file.c_str(), 1);
    EXPECT_EQ(RegGetStoreFile(), file);
}

// The file's text, value by value: ASCII and Japanese names and strings, a string that is not
// whole cp932 (kept as its bytes), binary bytes; hex digits of either case read back alike.
TEST_F(RegistryTest, TheFileSpellsEachValueExactly) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\A b\\\x83\x65");
    const BYTE bytes[] = {0x00, 0x0f, 0xa0, 0xff};
    // Holds a backslash and quotes, which the file must escape with a backslash.
    const char plain[] = "C:\\x \"y\"";
    // A cp932 lead byte with no second byte after it, so it cannot be turned into readable text.
    // The file keeps the type, REG_SZ being 1, and the bytes with the terminating zero:
    // hex(1):83,00.
    const char broken[] = "\x83";
    ASSERT_EQ(RegSetValueExA(k, "Plain", 0, REG_SZ, reinterpret_cast<const BYTE*>(plain), sizeof plain),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(k, "\x83\x58", 0, REG_SZ, reinterpret_cast<const BYTE*>(broken), sizeof broken),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(k, "Bytes", 0, REG_BINARY, bytes, sizeof bytes), ERROR_SUCCESS);
    RegCloseKey(k);
    // One search for the whole section, so the order of the values and the absence of other lines
    // between them are tested too.
    EXPECT_NE(Read().find("\n[HKEY_CURRENT_USER\\Software\\A b\\テ]\n"
                          "\"Plain\"=\"C:\\\\x \\\"y\\\"\"\n"
                          "\"ス\"=hex(1):83,00\n"
                          "\"Bytes\"=hex:00,0f,a0,ff\n"),
              std::string::npos)
        << Read();

    {
        // Replaces the store's text outright; k was closed before, so no handle refers to the old
        // keys.
        std::ofstream out(file);
        out << "[HKEY_CURRENT_USER\\X]\n\"B\"=hex:0F,aB,Ff\n";
    }
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "X", 0, KEY_READ, &k), ERROR_SUCCESS);
    BYTE got[3] = {};
    DWORD size = sizeof got;
    // The type is not asked for, so its pointer is null; size comes back as the number of bytes
    // read.
    ASSERT_EQ(RegQueryValueExA(k, "B", nullptr, nullptr, got, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(got, got + size), (std::vector<BYTE>{0x0f, 0xab, 0xff}));
    RegCloseKey(k);
}
