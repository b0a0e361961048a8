// Program files of the tests' own making: a version block compiled from a version script and
// put into a copy of a small ELF file's ".qm_version" section with objcopy, or that section
// replaced or removed in place. The tools come from the test's build (objcopy, python and the
// version script compiler).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace objectfiles {

struct CTools {
    std::string objcopy, python, rcVersion;
};

#if defined(QM_OBJCOPY) && defined(QM_PYTHON) && defined(QM_RC_VERSION)
inline CTools BuildTools() {
    return {QM_OBJCOPY, QM_PYTHON, QM_RC_VERSION};
}
#endif

inline std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// A version script whose "FileVersion" is the text, in Japanese and UTF-16 as the products'.
inline std::string VersionScript(const std::string& fileVersion) {
    return "1 VERSIONINFO\n FILEVERSION 1,0,0,0\nBEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n"
           "  BLOCK \"041104B0\"\n  BEGIN\n   VALUE \"FileVersion\", \"" +
           fileVersion +
           "\\0\"\n  END\n END\n BLOCK \"VarFileInfo\"\n BEGIN\n"
           "  VALUE \"Translation\", 0x411, 1200\n END\nEND\n";
}

// Compiles a version script into the bare block the section holds.
inline void CompileVersionScript(const CTools& tools, const std::string& script, const std::string& block) {
    const std::string source = block + ".c";
    ASSERT_EQ(std::system((Quoted(tools.python) + " " + Quoted(tools.rcVersion) + " " + Quoted(script) + " " +
                           Quoted(source) + " " + Quoted(block))
                              .c_str()),
              0)
        << script;
    std::filesystem::remove(source);
}

// Replaces (or, with an empty block, removes) the version section of an ELF file in place.
inline void SetVersionSection(const CTools& tools, const std::string& file, const std::string& block) {
    const std::string args =
        block.empty() ? "--remove-section=.qm_version" : "--update-section .qm_version=" + Quoted(block);
    ASSERT_EQ(std::system((Quoted(tools.objcopy) + " " + args + " " + Quoted(file)).c_str()), 0) << args;
}

// A copy of an ELF file that carries the version block the script describes.
inline void CopyWithVersionScript(const CTools& tools, const std::string& source, const std::string& target,
                                  const std::string& script) {
    const std::string block = target + ".version";
    CompileVersionScript(tools, script, block);
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    SetVersionSection(tools, target, block);
    std::filesystem::remove(block);
}

// A copy of an ELF file whose "FileVersion" is the text.
inline void CopyWithFileVersion(const CTools& tools, const std::string& source, const std::string& target,
                                const std::string& fileVersion) {
    const std::string script = target + ".rc";
    std::ofstream(script) << VersionScript(fileVersion);
    CopyWithVersionScript(tools, source, target, script);
    std::filesystem::remove(script);
}

} // namespace objectfiles
