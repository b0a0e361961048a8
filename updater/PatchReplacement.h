// The replacement of the queued files, all or none: every new file is staged beside its target
// as "<target>_", then each target is kept under a unique name and the staged file renamed over
// it. A failure anywhere puts every old file back and removes what the run made.
#pragma once
#include "updater/PatchTable.h"

#include <string>
#include <vector>

struct CQueuedPatch {
    const CPatchEntry* pEntry;
    std::string target;
};

class CPatchReplacement {
public:
    CPatchReplacement() = default;
    // A replacement that was not committed is rolled back.
    ~CPatchReplacement();
    CPatchReplacement(const CPatchReplacement&) = delete;
    CPatchReplacement& operator=(const CPatchReplacement&) = delete;

    // Each step throws a PatchError and leaves the rest to Rollback.
    void Stage(const CQueuedPatch& patch);
    void Swap();
    // Makes the new entries durable and removes the kept old files.
    void Commit();
    void Rollback();

private:
    struct CStep {
        std::string target, staged, kept;
        bool bStaged = false, bKept = false, bSwapped = false;
    };
    std::vector<CStep> m_steps;
    bool m_bDone = false;
};

// Writes the program's own resource "#<id>" of type "PATCHFILE" into a new file at the path, with
// the mode, owner and group of the file it replaces and the patch date: PatchErrorNoResource,
// PatchErrorLoadResource, PatchErrorCreateFile, PatchErrorWriteFile or PatchErrorOther, with the
// new file removed.
BOOL WriteResourceToFile(UINT nResourceId, const char* pszPath, const struct stat& like);

// The queued patches, all replaced or none (table order).
void ReplaceFiles(const std::vector<CQueuedPatch>& queue);
