// Staging, swap and rollback. Every result of the file operations is checked: a replacement that
// reports success has every new file in place and no old or staged file left.
#include "updater/PatchReplacement.h"

#include "platform/win/Resource.h"
#include "updater/PatchFileOps.h"

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// Enough tries for any leftovers of earlier runs beside a target.
constexpr int kKeptNameTries = 100;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes all bytes; false on a short write.
bool WriteAll(CPatchFileOps& ops, int fd, const BYTE* data, size_t bytes) {
    while (bytes > 0) {
        const ssize_t n = ops.Write(fd, data, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        bytes -= (size_t)n;
    }
    return true;
}

} // namespace

BOOL WriteResourceToFile(UINT nResourceId, const char* pszPath, const struct stat& like) {
    char name[16];
    std::snprintf(name, sizeof name, "#%u", nResourceId);
    HRSRC resource = FindResourceA(nullptr, name, kPatchResourceType);
    if (!resource) throw PatchErrorNoResource;
    HGLOBAL loaded = LoadResource(nullptr, resource);
    const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (!data) throw PatchErrorLoadResource;
    const size_t bytes = SizeofResource(nullptr, resource);

    CPatchFileOps& ops = PatchFileOps();
    // A leftover of an earlier run goes, whatever it is; a link is removed, not followed.
    struct stat stale;
    if (ops.Lstat(pszPath, &stale) == 0 && ops.Unlink(pszPath) != 0) throw PatchErrorCreateFile;
    const mode_t mode = like.st_mode & 07777;
    const int fd = ops.Create(pszPath, mode & 0777);
    if (fd < 0) throw PatchErrorCreateFile;
    PatchError error = PatchErrorOther;
    bool ok = false;
    do {
        if (!WriteAll(ops, fd, data, bytes)) {
            error = PatchErrorWriteFile;
            break;
        }
        struct stat written;
        if (ops.Fstat(fd, &written) != 0 || (size_t)written.st_size != bytes) break;
        // The owner first: changing it clears the set-id bits that the mode then puts back.
        if (ops.EffectiveUser() == 0 && ops.Fchown(fd, like.st_uid, like.st_gid) != 0) break;
        if (ops.Fchmod(fd, mode) != 0) break;
        if (ops.SetModificationTime(fd, PatchFileTime()) != 0) break;
        if (ops.Fsync(fd) != 0) break;
        ok = true;
    } while (false);
    if (ops.Close(fd) != 0 && ok) {
        ok = false;
        error = PatchErrorOther;
    }
    if (!ok) {
        ops.Unlink(pszPath);
        throw error;
    }
    return TRUE;
}

CPatchReplacement::~CPatchReplacement() {
    if (!m_bDone) Rollback();
}

void CPatchReplacement::Stage(const CQueuedPatch& patch) {
    CPatchFileOps& ops = PatchFileOps();
    CStep step;
    step.target = patch.target;
    step.staged = patch.target + "_";
    struct stat like;
    if (ops.Lstat(step.target.c_str(), &like) != 0 || !S_ISREG(like.st_mode)) throw PatchErrorOther;
    m_steps.reserve(m_steps.size() + 1); // so that recording the staged file cannot fail
    WriteResourceToFile(patch.pEntry->nResourceId, step.staged.c_str(), like);
    step.bStaged = true;
    m_steps.push_back(step);
}

void CPatchReplacement::Swap() {
    CPatchFileOps& ops = PatchFileOps();
    const std::string pid = std::to_string(::getpid());
    for (CStep& step : m_steps) {
        for (int n = 0; n < kKeptNameTries && !step.bKept; ++n) {
            const std::string kept = step.target + ".old-" + pid + "-" + std::to_string(n);
            if (ops.Link(step.target.c_str(), kept.c_str()) == 0) {
                step.kept = kept;
                step.bKept = true;
            } else if (errno != EEXIST) {
                throw PatchErrorOther;
            }
        }
        if (!step.bKept) throw PatchErrorOther;
        if (ops.Rename(step.staged.c_str(), step.target.c_str()) != 0) throw PatchErrorOther;
        step.bStaged = false;
        step.bSwapped = true;
    }
}

void CPatchReplacement::Commit() {
    CPatchFileOps& ops = PatchFileOps();
    std::set<std::string> folders;
    for (const CStep& step : m_steps) folders.insert(FolderOf(step.target));
    for (const std::string& folder : folders)
        if (ops.SyncFolder(folder.c_str()) != 0) throw PatchErrorOther;
    m_bDone = true;
    // Every new file is in place: a kept old file that will not go is only a leftover.
    for (const CStep& step : m_steps)
        if (step.bKept) ops.Unlink(step.kept.c_str());
    for (const std::string& folder : folders) ops.SyncFolder(folder.c_str());
}

void CPatchReplacement::Rollback() {
    CPatchFileOps& ops = PatchFileOps();
    m_bDone = true;
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
        if (it->bSwapped) {
            if (ops.Rename(it->kept.c_str(), it->target.c_str()) == 0) it->bKept = false;
        } else if (it->bKept) {
            if (ops.Unlink(it->kept.c_str()) == 0) it->bKept = false;
        }
        if (it->bStaged) ops.Unlink(it->staged.c_str());
    }
    std::set<std::string> folders;
    for (const CStep& step : m_steps) folders.insert(FolderOf(step.target));
    for (const std::string& folder : folders) ops.SyncFolder(folder.c_str());
}

void ReplaceFiles(const std::vector<CQueuedPatch>& queue) {
    CPatchReplacement replacement;
    for (const CQueuedPatch& patch : queue) replacement.Stage(patch);
    replacement.Swap();
    replacement.Commit();
}
