// A saved sheet of outside bytes, as a re-search reads its layout, and a copy of it formatted as
// the generation formats its print file: the read, the settings with each answer-sheet pattern,
// the part records and the save. Whatever the file holds, every step gives its result; a copy
// that was saved loads again.
#include "question_search/generation/QmpFormatReader.h"
#include "question_search/generation/QmpFormatter.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

QM_FUZZ_TARGET(print_layout) {
    const std::string path = qmfuzz::WriteScratch("print_layout.qmp", data, size);
    const std::string copy = qmfuzz::WriteScratch("print_layout_copy.qmp", data, size);
    if (path.empty() || copy.empty()) return 0;

    QmpFormatReader reader;
    int parts = 0;
    if (reader.ReadCounts(path.c_str(), &parts, nullptr, nullptr) != 1) parts = 0;
    QmpPageSettings settings = DefaultPageSettings();
    std::vector<QmpPartRecord> records((size_t)std::max(parts, 0), EmptyPartRecord());
    std::vector<QmpQuestionPosition> questions;
    reader.ReadLayout(path.c_str(), &settings, &records, &questions);

    // The pattern the file asked for, or one picked by its size.
    if (settings[kSetFieldSequence] < -1 || settings[kSetFieldSequence] > 3)
        settings[kSetFieldSequence] = (int)(size % 5) - 1;
    QmpFormatter formatter;
    if (formatter.Load(copy.c_str()) != 1) return 0;
    formatter.ApplySettings(settings);
    formatter.ApplyPartRecords(records.data(), (int)records.size());
    if (formatter.Save(copy.c_str()) == 1 && !qmp::LoadDocument(copy.c_str())) {
        std::fprintf(stderr, "print_layout: the formatted copy does not load again\n");
        std::abort();
    }
    return 0;
}
