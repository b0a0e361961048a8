/*
 * Answers the automation calls that type, move the cursor, rule lines and read positions back, so
 * that a writer under test sees a consistent document. The handlers share one cursor and a map of
 * character widths per line: typing stores widths and advances the cursor, and steps left and
 * right use the stored widths. Rectangles recorded by the ruling calls later decide the line type
 * at the cursor. Ruling needs its calls in order: mode on, start and end marked, then the drawing
 * call.
 */
#include "tests/sheet_editor/taro_export/TaroFake.h"

#include "model/core/Utilities.h"
#include "tests/sheet_editor/word_export/WordFake.h"

#include <fstream>

namespace {

typedef std::vector<const VARIANT*> Args;

// An argument left out, whether past the end or passed as VT_ERROR, and one that does not convert
// both give the default. The conversion goes to a local VARIANT, so the caller's argument stays as
// it was.
LONG LongOf(const Args& a, size_t i, LONG missing = 1) {
    if (i >= a.size() || a[i]->vt == VT_ERROR) return missing;
    VARIANT v;
    VariantInit(&v);
    const LONG n = SUCCEEDED(VariantChangeType(&v, a[i], 0, VT_I4)) ? v.lVal : missing;
    VariantClear(&v);
    return n;
}

std::u16string TextOf(const Args& a, size_t i) {
    if (i >= a.size() || a[i]->vt != VT_BSTR || !a[i]->bstrVal) return std::u16string();
    return std::u16string(a[i]->bstrVal, SysStringLen(a[i]->bstrVal));
}

void Answer(VARIANT* result, LONG value) {
    if (!result) return;
    result->vt = VT_I4;
    result->lVal = value;
}

} // namespace

CTaroFake::CTaroFake() {
    AddTaroClasses(server, TaroMemberNames());
    // The handlers below capture this, so the fake has to stay at one address while the server can
    // call them.
    CRecordingServer& s = server;
    s.Respond("TaroLibrary.Insert", [this](const Args& a, VARIANT*) {
        std::vector<int>& line = LineAtCursor();
        size_t at = IndexAtCursor();
        for (char16_t ch : TextOf(a, 0)) {
            const int width = IsSingleByteChar(ch) ? 1 : 2;
            line.insert(line.begin() + (long)at++, width);
            cursor.column += width;
        }
    });
    s.Respond("TaroLibrary.InsertReturn", [this](const Args& a, VARIANT*) {
        Down(LongOf(a, 0));
        cursor.column = 1;
    });
    s.Respond("TaroLibrary.InsertPage", [this](const Args& a, VARIANT*) {
        cursor = Place{cursor.page + LongOf(a, 0), 1, 1};
    });
    s.Respond("TaroLibrary.Jump", [this](const Args& a, VARIANT*) {
        cursor = Place{LongOf(a, 0), LongOf(a, 1), LongOf(a, 2)};
    });
    s.Respond("TaroLibrary.CursorDown", [this](const Args& a, VARIANT*) { Down(LongOf(a, 0)); });
    s.Respond("TaroLibrary.CursorLeft", [this](const Args& a, VARIANT*) {
        std::vector<int>& line = LineAtCursor();
        size_t at = IndexAtCursor();
        // Each step takes the width of the character passed, or two columns where none is stored
        // to the left: from column 7 on an empty line, one step gives 5.
        for (LONG k = LongOf(a, 0); k > 0 && cursor.column > 1; --k)
            cursor.column -= at > 0 && at <= line.size() ? line[--at] : 2;
        if (cursor.column < 1) cursor.column = 1;
    });
    s.Respond("TaroLibrary.CursorRight", [this](const Args& a, VARIANT*) {
        std::vector<int>& line = LineAtCursor();
        size_t at = IndexAtCursor();
        for (LONG k = LongOf(a, 0); k > 0; --k) cursor.column += at < line.size() ? line[at++] : 2;
    });
    s.Respond("TaroLibrary.GetPage", [this](const Args&, VARIANT* r) { Answer(r, cursor.page); });
    s.Respond("TaroLibrary.GetRow", [this](const Args&, VARIANT* r) { Answer(r, cursor.row); });
    s.Respond("TaroLibrary.GetColumn", [this](const Args&, VARIANT* r) { Answer(r, cursor.column); });
    // Rows count from a rectangle's top to its bottom inclusive, whatever the column: one over
    // rows 3 to 5 gives type 0 on row 5 and 1 on row 6.
    s.Respond("TaroLibrary.GetLineType", [this](const Args&, VARIANT* r) {
        bool ruled = neverPlainText;
        for (const Rectangle& k : rectangles)
            ruled = ruled || (k.page == cursor.page && cursor.row >= k.top && cursor.row <= k.bottom);
        Answer(r, ruled ? 0 : 1);
    });
    s.Respond("TaroLibrary.KeisenMode", [this](const Args&, VARIANT*) { m_bKeisenMode = true; });
    s.Respond("TaroLibrary.CancelMode", [this](const Args&, VARIANT*) { m_bKeisenMode = false; });
    s.Respond("TaroLibrary.KeisenStart", [this](const Args&, VARIANT*) { m_keisenStart = cursor; });
    s.Respond("TaroLibrary.KeisenEnd", [this](const Args&, VARIANT*) { m_keisenEnd = cursor; });
    s.Respond("TaroLibrary.Keisen", [this](const Args&, VARIANT*) {
        // Outside the ruling mode the call is logged but draws nothing. The page is the start
        // mark's.
        if (m_bKeisenMode)
            rectangles.push_back(Rectangle{m_keisenStart.page, m_keisenStart.row, m_keisenStart.column,
                                           m_keisenEnd.row, m_keisenEnd.column});
    });
    s.Respond("TaroLibrary.InsertPicture", [this](const Args&, VARIANT* r) {
        if (picturesTakeNewPage) cursor = Place{cursor.page + 1, 1, 1};
        Answer(r, m_nNextFrame++);
    });
    s.Respond("TaroLibrary.SaveDocument", [this](const Args& a, VARIANT*) {
        std::ofstream out(RecordingUtf8(TextOf(a, 0)), std::ios::binary);
        for (const std::string& line : server.Calls()) out << line << "\n";
    });
    s.Respond("OptionEnvironment.Item", [this](const Args& a, VARIANT* r) {
        const std::u16string key = TextOf(a, 0);
        // Two arguments write the setting and one reads it; a key not yet set reads as 0.
        if (a.size() > 1)
            options[key] = LongOf(a, 1, 0);
        else
            Answer(r, options[key]);
    });
}

// Carries rows over to later pages: with 40 lines, row 39 and 3 down is row 2 of the next page.
// linesPerPage must be positive for the loop to end.
void CTaroFake::Down(long lines) {
    cursor.row += lines;
    while (cursor.row > linesPerPage) cursor.row -= linesPerPage, ++cursor.page;
}

std::vector<int>& CTaroFake::LineAtCursor() {
    return m_lines[{cursor.page, cursor.row}];
}

// Adds up widths from column 1: with widths 2, 1, 2 and the cursor in column 4 the index is 2. A
// cursor beyond the text gives the line's length, so typing there appends.
size_t CTaroFake::IndexAtCursor() {
    const std::vector<int>& line = LineAtCursor();
    size_t at = 0;
    for (long column = 1; at < line.size() && column < cursor.column; ++at) column += line[at];
    return at;
}
