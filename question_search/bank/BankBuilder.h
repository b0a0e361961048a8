// The whole bank from its sources: the key database, the data database and the image folder in
// the bank's folder, and the data CD in its "cd" subfolder (marker file VOLMARK8.<path>, its data
// database and images under DATA/). Everything is written into a fresh folder beside the target
// and takes the target's place only when complete, so a failed build leaves the old bank as it
// was and never a half-built one.
#pragma once

#include "question_search/bank/BankSource.h"

#include <string>

struct BankBuildSummary {
    int questions = 0; // big questions
    int rows = 0;      // M30 rows
    int pictures = 0;  // picture files written
};

class CBankBuilder {
public:
    // The bank of the sources' own questions; with synthetic > 0 instead that many questions of
    // the same shapes, with fresh ids spread over the books and items. Throws
    // std::runtime_error (CBankSourceError for the sources' own faults).
    static BankBuildSummary Build(const CBankSource& source, const std::string& target, int synthetic = 0);

    // Where a record's data lie, as the search decides it.
    static bool IsSpecial(int id, int seq, int path) {
        return path == 0 || seq >= 10000 || (id / 10000) % 10 == 9;
    }
    static bool IsOnCd(int path) { return path >= 10; }
};
