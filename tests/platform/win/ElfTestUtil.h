// The smallest ELF file with a version section: a 64-bit header, the section's bytes, the section
// names and the three section headers (none, ".qm_version", ".shstrtab"). For tests and the fuzz
// target of the version reader.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace elftest {

inline std::string ElfWithSection(const std::string& bytes, const char* name = ".qm_version") {
    auto put = [](std::string& s, size_t at, uint64_t v, int width) {
        for (int i = 0; i < width; ++i) s[at + i] = (char)((v >> (8 * i)) & 0xFF);
    };
    const std::string names = std::string("\0", 1) + name + std::string("\0.shstrtab\0", 11);
    const size_t data = 64, strings = data + bytes.size(),
                 headers = (strings + names.size() + 7) & ~(size_t)7;
    std::string f(headers + 3 * 64, '\0');
    std::memcpy(&f[0],
                "\x7f"
                "ELF\x02\x01\x01",
                7);
    put(f, 0x10, 1, 2);    // relocatable
    put(f, 0x12, 0x3E, 2); // x86-64
    put(f, 0x14, 1, 4);
    put(f, 0x28, headers, 8);
    put(f, 0x34, 64, 2);
    put(f, 0x3A, 64, 2);
    put(f, 0x3C, 3, 2);
    put(f, 0x3E, 2, 2);
    f.replace(data, bytes.size(), bytes);
    f.replace(strings, names.size(), names);
    const size_t version = headers + 64, table = headers + 128;
    put(f, version, 1, 4);     // name
    put(f, version + 4, 1, 4); // SHT_PROGBITS
    put(f, version + 24, data, 8);
    put(f, version + 32, bytes.size(), 8);
    put(f, table, 2 + std::strlen(name), 4); // ".shstrtab"
    put(f, table + 4, 3, 4);                 // SHT_STRTAB
    put(f, table + 24, strings, 8);
    put(f, table + 32, names.size(), 8);
    return f;
}

} // namespace elftest
