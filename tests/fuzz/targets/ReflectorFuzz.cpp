// A saved sheet of outside bytes carried into a fixed print file as a re-search does, and its
// text read as a MondaiID2 list. Either the reflection succeeds and the print file loads again,
// or it fails and the print file is byte for byte as it was written.
#include "question_search/generation/QmpLayout.h"
#include "question_search/generation/QmpReflector.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/storage/support/PrintFileSamples.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Two big questions, the second with a small one, in the search's style.
std::string GeneratedFile() {
    printsample::CPrintFileBuilder b(printsample::Style::Search);
    b.m_program = u"Ulmarc";
    const int questions[][3] = {{1, 0, 1001}, {2, 0, 1002}, {2, 1, 1002}};
    for (const auto& q : questions) {
        for (int k = 1; k <= 4; ++k) {
            printsample::CPartWriter w;
            w.Text(u"db").EndLine();
            b.Part(q[0], q[1], k, w);
        }
        b.m_ids.push_back({{1, 1, 0, 0, 0, 0}, q[2], q[1], 0});
    }
    const std::u16string text = b.Build();
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) bytes += (char)(c & 0xFF), bytes += (char)(c >> 8);
    return bytes;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

QM_FUZZ_TARGET(reflector) {
    QmpMondaiIdTagAnalizer analizer;
    analizer.Analyze(qmfuzz::TextOf(data, size));

    static const std::string generated = GeneratedFile();
    const std::string saved = qmfuzz::WriteScratch("reflector_saved.qmp", data, size);
    const std::string print =
        qmfuzz::WriteScratch("reflector_tmp.qmp", (const uint8_t*)generated.data(), generated.size());
    if (saved.empty() || print.empty()) return 0;
    QmpReflector reflector;
    if (reflector.Reflect(saved.c_str(), print.c_str())) {
        if (!qmp::LoadDocument(print.c_str())) {
            std::fprintf(stderr, "reflector: the reflected file does not load again\n");
            std::abort();
        }
    } else if (Read(print) != generated) {
        std::fprintf(stderr, "reflector: a failed reflection changed the print file\n");
        std::abort();
    }
    return 0;
}
