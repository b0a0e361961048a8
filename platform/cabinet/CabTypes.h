// Records shared by the cabinet compression and decompression contexts.
#pragma once
#include "platform/afx/String.h"
#include "platform/win/WinTypes.h"

enum { CAB_COMPRESS_NONE = 0, CAB_COMPRESS_MSZIP = 1 };

// Attribute bits of a cabinet entry beyond the file's own.
enum { CAB_ATTRIBUTE_EXECUTE = 0x40, CAB_ATTRIBUTE_NAME_IS_UTF = 0x80 };

// What went wrong last: one of the codes below and, for file errors, the errno.
struct CCabError {
    enum Code {
        none = 0,
        openFile,      // a source or the cabinet could not be opened
        readFile,      // reading failed
        writeFile,     // the cabinet or an entry could not be written
        allocation,    // out of memory
        badParameters, // parameters the engine cannot honour
        notCabinet,    // not a cabinet, or a damaged one
        badName,       // an entry name that cannot be carried
        tooLarge,      // beyond the cabinet size or the format's limits
        userAbort,     // a callback ended the work
        badState,      // called on a context that was not created or is finished
    };
    int m_nCode = none;
    int m_nErrno = 0;
    BOOL m_bError = FALSE;

    void Set(int code, int err = 0) {
        m_nCode = code;
        m_nErrno = err;
        m_bError = TRUE;
    }
};

// Parameters of one cabinet to write.
struct CCabParameters {
    ULONG m_nMaxCabinetSize = 0;  // a larger cabinet fails: there is no spanning
    ULONG m_nFolderThreshold = 0; // libgcab writes one folder whatever it is
    UINT m_nReserveHeader = 0;    // reserved areas: only 0 can be written
    UINT m_nReserveFolder = 0;
    UINT m_nReserveData = 0;
    int m_nCabinet = 1; // the first of a set; stored as 0, as the format counts
    int m_nDisk = 0;    // not stored in a lone cabinet
    BOOL m_bFailOnIncompressible = FALSE;
    USHORT m_nSetId = 0;
    CString m_strDiskName;    // stored only in cabinets that link to others
    CString m_strCabinetPath; // folder of the cabinet, with or without a trailing "/"
    CString m_strCabinetName; // file name of the cabinet
};

// Header facts of a cabinet file.
struct CCabinetInfo {
    ULONG m_nSize = 0;
    USHORT m_nFolders = 0;
    USHORT m_nFiles = 0;
    USHORT m_nSetId = 0;
    USHORT m_nCabinet = 0;
    BOOL m_bHasReserve = FALSE;
    BOOL m_bHasPrev = FALSE;
    BOOL m_bHasNext = FALSE;
};

// Opens a source file for packing and tells its entry's date, time and attributes. Returns a
// file descriptor open for reading (the engine reads and closes it), -1 when the file cannot be
// opened (the errno goes to *pErrno).
typedef int (*CabOpenInfoCallback)(const char* pszSourcePath, WORD* pDate, WORD* pTime, WORD* pAttributes,
                                   int* pErrno, void* pContext);

// Notifications of the decompression context, one pair per entry in cabinet order.
enum CabNotificationType {
    // Where to put the entry: the callback sets m_hFile to a descriptor open for writing and
    // returns CAB_COPY_WRITE, or returns CAB_COPY_SKIP or CAB_COPY_ABORT.
    CAB_NOTIFY_COPY_FILE = 2,
    // The entry's bytes are in m_hFile (all of them unless m_bWriteFailed); the callback closes
    // it, sets times and attributes, and returns TRUE to go on or FALSE to end the copy.
    CAB_NOTIFY_CLOSE_FILE_INFO = 3,
};
enum { CAB_COPY_ABORT = -1, CAB_COPY_SKIP = 0, CAB_COPY_WRITE = 1 };

struct CCabNotification {
    const char* m_pszName = nullptr; // the entry's name, as UTF-8 for the file system
    ULONG m_nSize = 0;
    WORD m_nDate = 0;
    WORD m_nTime = 0;
    WORD m_nAttributes = 0; // as stored, the name flag included
    int m_hFile = -1;
    BOOL m_bWriteFailed = FALSE;
    void* m_pContext = nullptr;
};
typedef int (*CabNotifyCallback)(CabNotificationType type, CCabNotification* pNotification);
