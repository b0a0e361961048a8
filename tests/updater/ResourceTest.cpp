// The program's own resources of a named type: the test program carries four payloads of type
// "PATCHFILE" in sections of its own.
#include "tests/updater/UpdaterTestUtil.h"

#include "platform/win/Resource.h"

using namespace updatertest;

TEST(NamedResources, AreFoundByNameAndTypeWithoutCaseAndGiveTheFilesBytes) {
    for (const char* id : {"201", "202", "204", "205"}) {
        SCOPED_TRACE(id);
        const std::string name = std::string("#") + id;
        HRSRC found = FindResourceA(nullptr, name.c_str(), "PATCHFILE");
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(FindResourceA(nullptr, name.c_str(), "patchfile"), found);
        EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(std::atoi(id)), "PATCHFILE"), found);
        HGLOBAL loaded = LoadResource(nullptr, found);
        const char* bytes = static_cast<const char*>(LockResource(loaded));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes, SizeofResource(nullptr, found)),
                  ReadBytes(std::string(QM_PAYLOADS) + "/" + id));
    }
    // Another name, another type, another module, nothing at all: none.
    EXPECT_EQ(FindResourceA(nullptr, "#203", "PATCHFILE"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, "#201", "TEXT"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, "201", "PATCHFILE"), nullptr);
    EXPECT_EQ(FindResourceA(reinterpret_cast<HMODULE>(1), "#201", "PATCHFILE"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, nullptr, "PATCHFILE"), nullptr);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}
