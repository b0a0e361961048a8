// Loading print files made by the sample builder, for the storage tests.
#pragma once

#include "model/sheet/EditPrint.h"
#include "storage/PrintStorage.h"
#include "tests/storage/support/PrintFileSamples.h"
#include "tests/storage/support/SheetDump.h"
#include "tests/storage/support/TestFiles.h"

#include <functional>
#include <memory>
#include <string>

namespace storagetest {

// A storage whose messages are kept, and a sheet to load into.
struct CLoad {
    CPrintStorage storage;
    CRecordingSink sink;
    std::unique_ptr<CEditPrint> sheet = std::make_unique<CEditPrint>();
    std::string folder = FreshFolder();
    BOOL ok = FALSE;

    CLoad() { storage.GetStorageContext().m_pMessages = &sink; }
    // Writes the text as the folder's print file and loads it.
    BOOL File(const std::u16string& text, const char* name = "sample.qmp") {
        WriteUtf16File(folder + name, text);
        return ok = storage.LoadXml(sheet.get(), (folder + name).c_str());
    }
    std::string Messages() const {
        std::string s;
        for (const std::string& m : sink.m_messages) s += m + "\n";
        return s;
    }
};

// A sheet of one big question whose question text is one plain line and whose answer part
// (the second paragraph) is written by the function.
inline printsample::CPrintFileBuilder
OneAnswerPart(const std::function<void(printsample::CPartWriter&)>& write) {
    printsample::CPrintFileBuilder b;
    printsample::CPartWriter q;
    q.Text(u"問").EndLine();
    b.Part(1, 0, 1, q);
    printsample::CPartWriter a;
    write(a);
    b.Part(1, 0, 3, a);
    return b;
}

// The children of the sheet's paragraph, one node per line.
inline std::string DumpChildren(CEditNode* part) {
    std::string s;
    if (!part) return "(no part)\n";
    for (int i = 0; i < part->GetChildCount(); ++i) sheetdump::DumpNode(s, part->GetEditChild(i), 0);
    return s;
}

} // namespace storagetest
