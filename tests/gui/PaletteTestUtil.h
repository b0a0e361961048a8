// Palette resources built in a test, one cell per string.
#pragma once
#include <string>
#include <vector>

// Bytes of a palette resource: each cell is "FFF" and its text (one or two units), padded as
// the resources are.
inline std::string PaletteBytes(const std::vector<std::u16string>& cells, bool bom = true) {
    std::u16string units;
    for (const std::u16string& c : cells) {
        std::u16string cell = c;
        cell.resize(12, u'\u3000');
        units += cell + u"\r\n";
    }
    std::string out = bom ? "\xFF\xFE" : "";
    for (char16_t u : units) {
        out += (char)(u & 0xFF);
        out += (char)(u >> 8);
    }
    return out;
}
