// The demo setup writes the install folders the updater reads, where they are missing.
#include "tests/updater/UpdaterTestUtil.h"

using namespace updatertest;

TEST_F(CUpdaterTest, TheDemoSetupPointsTheInstallFoldersAtTheProgramFolderWhereTheyAreMissing) {
    const std::string folder = FreshFolder();
    const std::string out = folder + "out";
    const std::string setup = std::string(QM_BANK_SETUP) + " --program-folder /opt/lumvik/ > " + out;
    SetStore(folder + "registry");
    ASSERT_EQ(Shell(setup), 0);
    EXPECT_NE(ReadBytes(out).find("wrote machine:Path\\EDITPATH\n"), std::string::npos);
    EXPECT_NE(ReadBytes(out).find("wrote machine:Path\\INSTPATH\n"), std::string::npos);
    EXPECT_EQ(ReadInstallFolder("EDITPATH"), CString("/opt/lumvik"));
    EXPECT_EQ(ReadInstallFolder("INSTPATH"), CString("/opt/lumvik"));
    // A value that is set stays; an empty one counts as missing.
    SetFolderValue("EDITPATH", "/srv/editors");
    SetFolderValue("INSTPATH", "");
    ASSERT_EQ(Shell(setup), 0);
    EXPECT_EQ(ReadBytes(out).find("EDITPATH"), std::string::npos);
    EXPECT_NE(ReadBytes(out).find("wrote machine:Path\\INSTPATH\n"), std::string::npos);
    EXPECT_EQ(ReadInstallFolder("EDITPATH"), CString("/srv/editors"));
    EXPECT_EQ(ReadInstallFolder("INSTPATH"), CString("/opt/lumvik"));
}
