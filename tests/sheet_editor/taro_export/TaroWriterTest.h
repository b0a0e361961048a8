// The writer tests' fixture: a fake library, a sheet, and small node builders.
#pragma once

#include "model/core/Switches.h"
#include "model/edit/EditChar.h"
#include "model/sheet/EditPrint.h"
#include "sheet_editor/export/taro/TaroWriter.h"
#include "storage/PrintStorage.h"
#include "tests/sheet_editor/taro_export/TaroFake.h"
#include "tests/sheet_editor/word_export/WordFake.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace taroexport {

// A character, default format unless changed.
inline CEditChar* Char(WCHAR ch, const std::function<void(CEditNode*)>& format = nullptr) {
    CEditChar* c = new CEditChar(ch);
    if (format) format(c);
    return c;
}

// Appends one character node per UTF-16 unit of the text, then the closing line break, so an empty
// text still leaves a container with a CEditCR in it. Returning the container under its own type
// lets a test build and pass it in one expression.
template <class T> T* Fill(T* container, const CStringW& text) {
    for (int i = 0; i < text.GetLength(); ++i) container->AppendChild(Char(text.GetAt(i)));
    container->AppendChild(new CEditCR);
    return container;
}

class WriterTest : public testing::Test {
public:
    // Both switches are globals that outlive a test, so each test starts from the same values
    // here, and the destructor puts them back after a test that changed them.
    WriterTest() : lib(taro.CreateLibrary()) {
        ShowInlineAnswers = 1;
        SheetIsVertical = 0;
    }
    ~WriterTest() override {
        ShowInlineAnswers = 1;
        SheetIsVertical = 0;
    }

    // The calls of writing one container.
    std::vector<std::string> Write(CEditNode* container, TARO_WRITE_STATE state = {0, 0, 1, 0}) {
        // Dropping the earlier log makes the result hold this write's calls alone, so a test can
        // write twice and compare. The writer and context are new each time, while storage and lib
        // carry over.
        taro.server.ClearLog();
        CTaroWriter writer(storage);
        writer.SetScreenDpi(dpi);
        CWriteContext ctx;
        writer.WriteIchitaroContainer(container, lib, &ctx, state);
        return taro.Calls();
    }
    // The calls of writing the whole sheet; the writer's result in *pComplete.
    std::vector<std::string> WriteSheet(BOOL* pComplete = nullptr) {
        taro.server.ClearLog();
        CTaroWriter writer(storage);
        writer.SetScreenDpi(dpi);
        CWriteContext ctx;
        const BOOL complete = writer.WriteIchitaroDocument(sheet.get(), lib, &ctx, nullptr);
        if (pComplete) *pComplete = complete;
        return taro.Calls();
    }
    static std::vector<std::string> Only(const std::vector<std::string>& lines,
                                         std::initializer_list<const char*> prefixes) {
        return LinesStartingWith(lines, prefixes);
    }

    // Must stay above lib: members are built in declaration order, and lib is created from this
    // fake.
    CTaroFake taro;
    CTaroLibrary lib;
    CPrintStorage storage;
    std::unique_ptr<CEditPrint> sheet{new CEditPrint};
    // Read at each write, so a test sets it before calling Write or WriteSheet.
    int dpi = 96;
};

} // namespace taroexport
