// The demo's registry values, in the store of platform/registry.
#include "question_search/bank/BankSetup.h"

#include "platform/registry/Registry.h"

#include <stdexcept>

namespace {

// Fills in settings in the registry store without disturbing what is already there.
// WriteBankSettings goes through WriteSection for the user's hive, while WriteInstallFolders
// writes straight to the machine's hive; both judge with HasValue whether a value is set, and both
// return the names they wrote. Each key opened is closed again on the failing paths too.
const char kProductKey[] = "Software\\Orvane Pellomark\\Ulmarc";

// The folders are kept without a trailing separator, as the path manager keeps them.
std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Asks for the size alone, with no buffer. The size counts the closing zero, so an empty string
// gives 1 and is taken as not set.
bool HasValue(HKEY key, const char* name) {
    DWORD type = 0, size = 0;
    return RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 1;
}

// The search reads a value from the machine's hive first, then from the user's.
bool MachineHasValue(const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    const bool set = HasValue(key, name);
    RegCloseKey(key);
    return set;
}

// Writes the values of one section into the user's hive; those already set in either hive stay
// unless replaced. A replaced value that the machine's hive holds would not be read: refused.
void WriteSection(const char* section, const std::vector<std::pair<const char*, std::string>>& values,
                  const char* replaced, std::vector<std::string>& written) {
    const std::string path = std::string(kProductKey) + "\\" + section;
    // This pass runs before the key is created, so a refusal leaves the section untouched. The
    // name "replaced" is null when nothing is to be overwritten, and then the pass finds nothing.
    for (const auto& [name, value] : values)
        if (replaced && std::string(replaced) == name && MachineHasValue(path, name))
            throw std::runtime_error(
                std::string(section) + "\\" + name +
                " is set for the whole machine (HKEY_LOCAL_MACHINE), which is read first");
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("the registry store refuses the key " + path);
    for (const auto& [name, value] : values) {
        const bool replace = replaced && std::string(replaced) == name;
        // The value to be replaced skips both tests; the pass above has already made sure that the
        // machine's hive does not hold it.
        if (!replace && (HasValue(key, name) || MachineHasValue(path, name))) continue;
        // The length handed over includes the closing zero, which is what HasValue counts on.
        if (RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1) !=
            ERROR_SUCCESS) {
            RegCloseKey(key);
            throw std::runtime_error(std::string("the registry store refuses the value ") + section + "\\" +
                                     name);
        }
        written.push_back(std::string(section) + "\\" + name);
    }
    RegCloseKey(key);
}

} // namespace

// "/srv/app/" gives InstPath and EditPath "/srv/app". The Path section goes first, so that a
// refused bank folder stops the run before the password is written.
std::vector<std::string> WriteBankSettings(const BankSetupValues& v) {
    std::vector<std::string> written;
    const std::string program = WithoutTrailingSlash(v.programFolder);
    WriteSection(
        "Path",
        {{"InstPath", program}, {"EditPath", program}, {"MdbPath", WithoutTrailingSlash(v.bankFolder)}},
        v.replaceBank ? "MdbPath" : nullptr, written);
    WriteSection("Database", {{"Password", v.password}}, nullptr, written);
    return written;
}

std::vector<std::string> WriteInstallFolders(const std::string& programFolder) {
    std::vector<std::string> written;
    const std::string path = std::string(kProductKey) + "\\Path";
    const std::string folder = WithoutTrailingSlash(programFolder);
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("the registry store refuses the key HKEY_LOCAL_MACHINE\\" + path);
    // If the second value is refused, the first one stays written.
    for (const char* name : {"EDITPATH", "INSTPATH"}) {
        if (HasValue(key, name)) continue;
        if (RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)folder.c_str(), (DWORD)folder.size() + 1) !=
            ERROR_SUCCESS) {
            RegCloseKey(key);
            throw std::runtime_error(std::string("the registry store refuses the value Path\\") + name);
        }
        written.push_back(std::string("machine:Path\\") + name);
    }
    RegCloseKey(key);
    return written;
}
