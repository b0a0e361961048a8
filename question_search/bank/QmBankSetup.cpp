// qm_bank_setup: the demo's registry values, where they are missing, and Word's class key.
//   qm_bank_setup [--bank FOLDER] [--program-folder FOLDER] [--password-file FILE]
// --bank points MdbPath at another bank even when it is set.
#include "platform/wordml/WordClassKey.h"
#include "question_search/bank/BankSetup.h"
#include "question_search/bank/BankSource.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    BankSetupValues v;
    v.programFolder = QM_BANK_PROGRAM_FOLDER;
    v.bankFolder = QM_BANK_FOLDER;
    std::string passwordFile = QM_BANK_PASSWORD_FILE;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--bank") == 0 && hasValue) {
            v.bankFolder = argv[++i];
            v.replaceBank = true;
        } else if (std::strcmp(argv[i], "--program-folder") == 0 && hasValue) {
            v.programFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--password-file") == 0 && hasValue) {
            passwordFile = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "usage: qm_bank_setup [--bank FOLDER] [--program-folder FOLDER] [--password-file FILE]\n");
            return 2;
        }
    }
    try {
        std::ifstream in(passwordFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) throw std::runtime_error(passwordFile + ": cannot be read");
        v.password = CBankSource::ReadPassword(text.str(), passwordFile);
        for (const std::string& name : WriteBankSettings(v))
            std::printf("qm_bank_setup: wrote %s\n", name.c_str());
        // The updater finds the installed programs through the machine's install folders.
        for (const std::string& name : WriteInstallFolders(v.programFolder))
            std::printf("qm_bank_setup: wrote %s\n", name.c_str());
        // The sheet editor offers its Word export where Word's class key is found.
        if (!WordHasClassKey()) {
            if (!WordWriteClassKey())
                throw std::runtime_error("the registry store refuses the key Word.Application");
            std::printf("qm_bank_setup: wrote HKEY_CLASSES_ROOT\\Word.Application\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qm_bank_setup: %s\n", e.what());
        return 1;
    }
    return 0;
}
