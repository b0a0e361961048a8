// The demo's settings, written by qm_bank_setup into the user's registry store where they are
// missing: the folders the search reads ("InstPath", "EditPath", "MdbPath" under HKEY_CURRENT_USER
// "Software\Orvane Pellomark\Ulmarc\Path") and the database password ("Password" under
// "Software\Orvane Pellomark\Ulmarc\Database"). The search reads each of them from
// HKEY_LOCAL_MACHINE first, then from HKEY_CURRENT_USER: a value either hive holds is set.
#pragma once

#include <string>
#include <vector>

struct BankSetupValues {
    std::string programFolder; // InstPath and EditPath
    std::string bankFolder;    // MdbPath
    std::string password;
    bool replaceBank = false; // MdbPath is written even when it is set
};

// The names of the values written ("Path\InstPath" ...). A value that is set and not empty is
// kept. Throws std::runtime_error when the store refuses a value, and, writing nothing, when the
// bank is to be replaced but the machine's hive sets it.
std::vector<std::string> WriteBankSettings(const BankSetupValues& values);

// The install folders the updater reads ("EDITPATH" and "INSTPATH" under HKEY_LOCAL_MACHINE
// "Software\Orvane Pellomark\Ulmarc\Path"), pointed at the program folder where they are
// missing or empty. The names written ("machine:Path\EDITPATH" ...); throws std::runtime_error
// when the store refuses one.
std::vector<std::string> WriteInstallFolders(const std::string& programFolder);
