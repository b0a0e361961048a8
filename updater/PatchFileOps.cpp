// The system's file operations.
#include "updater/PatchFileOps.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

CPatchFileOps g_systemOps;
// Never null, since SetPatchFileOps swaps null for g_systemOps; PatchFileOps relies on that.
CPatchFileOps* g_ops = &g_systemOps;

} // namespace

// Reports a link itself, not what it points to, so the callers' S_ISREG test turns links away.
int CPatchFileOps::Lstat(const char* path, struct stat* st) {
    return ::lstat(path, st);
}
int CPatchFileOps::Stat(const char* path, struct stat* st) {
    return ::stat(path, st);
}
int CPatchFileOps::Unlink(const char* path) {
    return ::unlink(path);
}
int CPatchFileOps::Create(const char* path, mode_t mode) {
    // The process's umask can narrow the mode given here, so WriteResourceToFile sets the final
    // one with Fchmod.
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}
ssize_t CPatchFileOps::Write(int fd, const void* data, size_t bytes) {
    return ::write(fd, data, bytes);
}
int CPatchFileOps::Fstat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}
int CPatchFileOps::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int CPatchFileOps::Fchown(int fd, uid_t uid, gid_t gid) {
    return ::fchown(fd, uid, gid);
}
int CPatchFileOps::SetModificationTime(int fd, time_t when) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    return ::futimens(fd, times);
}
int CPatchFileOps::Fsync(int fd) {
    return ::fsync(fd);
}
int CPatchFileOps::Close(int fd) {
    return ::close(fd);
}
// Fails with EEXIST when the new name is taken, which Swap answers by trying the next number.
int CPatchFileOps::Link(const char* from, const char* to) {
    return ::link(from, to);
}
// An existing target is replaced in one step, so its name never goes missing during a swap or a
// rollback.
int CPatchFileOps::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int CPatchFileOps::SyncFolder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    // The result is held until the folder is closed, so a failed sync does not leak the
    // descriptor.
    const int synced = ::fsync(fd);
    return ::close(fd) == 0 ? synced : -1;
}
uid_t CPatchFileOps::EffectiveUser() {
    return ::geteuid();
}

CPatchFileOps& PatchFileOps() {
    return *g_ops;
}

// Only the pointer is kept: the caller's object must outlive its use here.
void SetPatchFileOps(CPatchFileOps* pOps) {
    g_ops = pOps ? pOps : &g_systemOps;
}
