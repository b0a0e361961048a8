// The program around a word-processor export, as far as the export sees it: every answer is
// recorded. And a paragraph of plain characters for the sheets of the tests.
#pragma once

#include "model/edit/EditChar.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "sheet_editor/export/ExportHost.h"
#include "storage/PrintStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Supplies what an export test needs around the code under test: a paragraph built from plain
// characters, and a host that answers from public fields and records what it is told. A test sets
// the sheet, the storage and the run mode first, runs the export and then reads the recorded lists
// and counters. The host also serves as its own progress object, so progress calls land in the
// same record.
inline CEditSentence* Paragraph(const std::u16string& text) {
    CEditSentence* p = new CEditSentence;
    for (WCHAR ch : text) p->AppendChild(new CEditChar(ch));
    p->AppendChild(new CEditCR);
    return p;
}

class CFakeHost : public IExportHost, public IExportProgress {
public:
    CEditPrint* GetSheet() override { return sheet; }
    CPrintStorage& GetStorage() override { return storage; }
    int GetRunMode() override { return runMode; }
    void SetExitCode(int nCode) override { exitCodes.push_back(nCode); }
    void ShowWarning(const CStringW& text) override { warnings.push_back(std::u16string(text.GetString())); }
    // A balance, not a total: it is back at 0 only when each begin has met its end.
    void BeginWaitCursor() override { ++waiting; }
    void EndWaitCursor() override { --waiting; }
    IExportProgress* OpenProgress(const CStringW& message) override {
        progressMessage = message.GetString();
        ++progressOpen;
        return this;
    }
    void CloseProgress(IExportProgress* pProgress) override {
        EXPECT_EQ(pProgress, this);
        --progressOpen;
    }
    void SetRange(int nLower, int nUpper) override { range = {nLower, nUpper}; }
    void SetPos(int nPos) override { positions.push_back(nPos); }

    CEditPrint* sheet = nullptr;
    CPrintStorage storage;
    int runMode = 0;
    std::vector<int> exitCodes;
    std::vector<std::u16string> warnings;
    int waiting = 0;
    int progressOpen = 0;
    std::u16string progressMessage;
    std::pair<int, int> range{-1, -1};
    std::vector<int> positions;
};
