// Print files made in code and run through the text and HTML converters: the output's bytes,
// the page read back as XML text, the messages the converters showed.
#pragma once

#include "platform/afx/Archive.h"
#include "platform/afx/File.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CodePage.h"
#include "sheet_editor/export/HtmlConverter.h"
#include "sheet_editor/export/TextConverter.h"
#include "tests/storage/support/TestFiles.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace exporttest {

using printsample::CPartWriter;
using printsample::CPrintFileBuilder;

inline std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// UTF-8 (the tests' own texts) in cp932, the text export's encoding.
inline std::string Cp932(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
    std::u16string wide((size_t)n, u'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), wide.data(), n);
    const int m = WideCharToMultiByte(CP_932, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    std::string out((size_t)m, '\0');
    WideCharToMultiByte(CP_932, 0, wide.data(), n, out.data(), m, nullptr, nullptr);
    return out;
}

// The names under a folder, relative to it, sorted ("a.files/a01m.png"); folders end in "/".
inline std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string name = std::filesystem::relative(it->path(), folder).string();
        if (it->is_directory()) name += "/";
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One conversion: the print file written into a fresh folder, loaded, written.
struct CConversion {
    std::string folder = storagetest::FreshFolder();
    storagetest::CRecordingSink sink;
    BOOL loaded = FALSE;
    BOOL written = FALSE;
    std::string output;

    std::string WritePrintFile(const std::u16string& text, const char* name = "sheet.qmp") {
        storagetest::WriteUtf16File(folder + name, text);
        return folder + name;
    }
    // The text export of the print XML; the file's bytes.
    std::string Text(const std::u16string& text, const char* outName = "out.txt") {
        const std::string in = WritePrintFile(text);
        CTextConverter converter;
        converter.SetMessageSink(&sink);
        output = folder + outName;
        loaded = converter.Load(in.c_str());
        written = loaded && converter.WriteFile(output.c_str(), FALSE);
        return ReadBytes(output);
    }
    // The HTML export of the print file already in the folder; the page as XML text.
    std::string Html(const std::string& in, const char* outName = "a.htm", BOOL deleteSources = FALSE) {
        CHtmlConverter converter;
        converter.SetMessageSink(&sink);
        output = folder + outName;
        loaded = converter.Load(in.c_str());
        written = loaded && converter.WriteFile(output.c_str(), deleteSources);
        return PageXml(output);
    }
    std::string Html(const std::u16string& text, const char* outName = "a.htm") {
        return Html(WritePrintFile(text), outName);
    }
    // A written page read back: its document element as XML text in UTF-8.
    static std::string PageXml(const std::string& path) {
        IXMLDOMDocumentPtr page;
        page.CreateInstance(u"Msxml2.DOMDocument.4.0");
        if (!page->load(PathToWide(path.c_str()).c_str())) return std::string();
        return sheetdump::Utf8(page->documentElement()->xml());
    }
    std::string Messages() const {
        std::string all;
        for (const std::string& m : sink.m_messages) all += m + "\n";
        return all;
    }
};

// The stored form of an embedded object whose presentation is a red rectangle filling its
// extent (0.01 mm), as the sheet editor writes it beside a print file.
inline void WriteObjectFile(const std::string& path, SIZE extent) {
    RECT frame = {0, 0, extent.cx, extent.cy};
    HDC meta = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(meta, &frame, red);
    DeleteObject(red);
    HENHMETAFILE picture = CloseEnhMetaFile(meta);
    std::vector<BYTE> bits(GetEnhMetaFileBits(picture, 0, nullptr));
    GetEnhMetaFileBits(picture, (UINT)bits.size(), bits.data());
    DeleteEnhMetaFile(picture);
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << (DWORD)0x494F4D51 << (WORD)1;            // "QMOI", version 1
    ar << (DWORD)0x12345678 << (WORD)1 << (WORD)2; // a class id
    const BYTE tail[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ar.Write(tail, sizeof tail);
    ar << (DWORD)1 << (int)extent.cx << (int)extent.cy; // content aspect, extent
    ar << (DWORD)4 << (DWORD)0x0A0B0C0D;                // native data
    ar << (DWORD)bits.size();
    ar.Write(bits.data(), (UINT)bits.size());
    ar.Close();
    file.Close();
}

// Share of the pixels of a picture file that are of the colour (within a small distance).
inline double ShareOf(const QImage& image, QRgb colour) {
    int hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            hits += std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
                        std::abs(qBlue(p) - qBlue(colour)) <
                    40;
        }
    const int all = image.width() * image.height();
    return all > 0 ? (double)hits / all : 0;
}

// A sheet of one part, the big question 1's question text, written by the function.
template <class F> CPrintFileBuilder OnePart(F write, bool vertical = false) {
    CPrintFileBuilder b;
    b.m_vertical = vertical;
    CPartWriter part;
    write(part);
    b.Part(1, 0, 1, part);
    return b;
}

} // namespace exporttest
