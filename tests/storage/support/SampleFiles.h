// Writing print files and their pictures to disk, for the tests and the benchmarks alike:
// UTF-16 print files with their byte-order mark and small grey BMP pictures.
#pragma once

#include "tests/storage/support/PrintFileSamples.h"

#include <fstream>
#include <string>

namespace storagetest {

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), (std::streamsize)bytes.size());
}

// UTF-16 little endian with the byte-order mark, as the editor and the search write.
inline void WriteUtf16File(const std::string& path, const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += (char)(c & 0xFF);
        bytes += (char)(c >> 8);
    }
    WriteBytes(path, bytes);
}

// A 24-bit BMP of w x h grey pixels.
inline void WriteBmp(const std::string& path, int w, int h) {
    const int stride = (w * 3 + 3) & ~3;
    const int size = 54 + stride * h;
    std::string b(54, '\0');
    auto put = [&](int at, unsigned v, int n) {
        for (int i = 0; i < n; ++i) b[(size_t)at + i] = (char)(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put(2, (unsigned)size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, (unsigned)w, 4);
    put(22, (unsigned)h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, (unsigned)(stride * h), 4);
    b.append((size_t)stride * h, '\x80');
    WriteBytes(path, b);
}

// The sample's print file and its pictures (w x h each) in the folder, which ends in "/";
// returns the print file's path.
inline std::string WriteSample(const std::string& folder, const printsample::CSampleSheet& sample,
                               const char* name = "sample.qmp", int w = 8, int h = 6) {
    for (const std::string& p : sample.pictures) WriteBmp(folder + p, w, h);
    WriteUtf16File(folder + name, sample.builder.Build());
    return folder + name;
}

} // namespace storagetest
