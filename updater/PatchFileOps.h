// The file operations of a replacement, behind one small interface: the program uses the
// system's, a test fails any step it chooses and gives the run another identity.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>

class CPatchFileOps {
public:
    virtual ~CPatchFileOps() = default;

    // Each returns what the system call does (-1 with errno on failure).
    virtual int Lstat(const char* path, struct stat* st);
    virtual int Stat(const char* path, struct stat* st);
    virtual int Unlink(const char* path);
    // A new file for writing: never an existing one, never through a link.
    virtual int Create(const char* path, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t bytes);
    virtual int Fstat(int fd, struct stat* st);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fchown(int fd, uid_t uid, gid_t gid);
    // The modification time only; the access time is left alone.
    virtual int SetModificationTime(int fd, time_t when);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Link(const char* from, const char* to);
    virtual int Rename(const char* from, const char* to);
    // Makes the folder's entries durable.
    virtual int SyncFolder(const char* folder);
    virtual uid_t EffectiveUser();
};

// The operations in use (the system's unless a test installed others; null restores them).
CPatchFileOps& PatchFileOps();
void SetPatchFileOps(CPatchFileOps* pOps);
