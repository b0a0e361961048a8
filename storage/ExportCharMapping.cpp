/*
 * Finds a character by a linear search of a fixed table and decodes the position stored with it,
 * taken as a two-byte code, into the character to write. MapCharForExport joins both steps; the
 * other functions offer each step, and the raw table, separately.
 */
#include "storage/ExportCharMapping.h"

#include "platform/win/CodePage.h"

namespace {

struct ExportSubstitute {
    WORD character;
    WORD position;
};

// Table order matters: the first entry of a character is the one found.
const ExportSubstitute kExportSubstitutes[] = {
#include "resources/fonts/export_char_map.inc"
};
const int kExportSubstituteCount = (int)(sizeof kExportSubstitutes / sizeof kExportSubstitutes[0]);

const WCHAR kUndecodable = u'\u25A0'; // ■
// Room the conversion may fill from two bytes.
const int kDecodeUnits = 8;

} // namespace

int LookupExportSubstitute(WCHAR ch, WORD* pPosition) {
    for (const ExportSubstitute& entry : kExportSubstitutes) {
        if (entry.character != ch) continue;
        if (pPosition) *pPosition = entry.position;
        return 1;
    }
    return 0;
}

WCHAR DecodeExportPosition(WORD position) {
    // The lead byte goes first, as a double-byte code is laid out: 0x8140 becomes the bytes 81 and
    // 40.
    const char bytes[2] = {(char)(position >> 8), (char)(position & 0xFF)};
    WCHAR decoded[kDecodeUnits] = {};
    // MB_ERR_INVALID_CHARS makes a bad byte pair fail with 0, which selects the fallback below.
    const int units =
        MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED | MB_ERR_INVALID_CHARS, bytes, 2, decoded, kDecodeUnits);
    return units > 0 ? decoded[0] : kUndecodable;
}

BOOL MapCharForExport(WCHAR ch, WCHAR* pMapped) {
    WORD position = 0;
    if (!LookupExportSubstitute(ch, &position)) return FALSE;
    if (pMapped) *pMapped = DecodeExportPosition(position);
    return TRUE;
}

int GetExportSubstituteCount() {
    return kExportSubstituteCount;
}

void GetExportSubstitute(int index, WCHAR* pChar, WORD* pPosition) {
    if (index < 0 || index >= kExportSubstituteCount) return;
    if (pChar) *pChar = kExportSubstitutes[index].character;
    if (pPosition) *pPosition = kExportSubstitutes[index].position;
}
