/*
 * Unpacks a cabinet through libgcab and passes its entries to a callback one by one. Copy first
 * checks the fixed header, then the sizes the entries claim, and only then has libgcab decompress
 * everything into memory. For each entry the callback supplies a descriptor, Copy writes the bytes
 * to it, and a second notification lets the callback close it. Create has to succeed before
 * IsCabinet or Copy is used; the loaded cabinet lives only within one Copy call.
 */
#include "platform/cabinet/CabDecompressor.h"

#include "platform/cabinet/CabFormat.h"
#include "platform/cabinet/GcabCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Every entry of the loaded cabinet, in cabinet order.
std::vector<GCabFile*> Entries(GCabCabinet* cabinet) {
    // The pointers are borrowed from the cabinet's folders: g_slist_free releases just the list
    // cells. The cabinet has to outlive the returned vector, which is why Copy releases it only
    // when it is done with the entries.
    std::vector<GCabFile*> files;
    GPtrArray* folders = gcab_cabinet_get_folders(cabinet);
    for (guint i = 0; folders && i < folders->len; ++i) {
        GSList* list = gcab_folder_get_files(GCAB_FOLDER(g_ptr_array_index(folders, i)));
        for (GSList* p = list; p; p = p->next) files.push_back(GCAB_FILE(p->data));
        g_slist_free(list);
    }
    return files;
}

// Reading moves the descriptor by up to 36 bytes and does not put it back. A short file or a read
// error ends the loop early, and ReadCabinetHeader then refuses the incomplete header.
BOOL ReadHeader(int fd, CCabinetInfo* pInfo) {
    BYTE header[CAB_HEADER_SIZE];
    size_t got = 0;
    while (got < sizeof header) {
        ssize_t n = read(fd, header + got, sizeof header - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += (size_t)n;
    }
    return ReadCabinetHeader(header, got, pInfo);
}

} // namespace

CCabDecompressor::CCabDecompressor() : m_bCreated(FALSE) {}

CCabDecompressor::~CCabDecompressor() {
    Destroy();
}

BOOL CCabDecompressor::Fail(int code, int err) {
    m_Error.Set(code, err);
    return FALSE;
}

BOOL CCabDecompressor::Create() {
    m_Error = CCabError();
    if (!OpenedLibraryLoaded(QM_LIBGCAB_SONAME)) return Fail(CCabError::openFile, errno);
    m_bCreated = TRUE;
    return TRUE;
}

BOOL CCabDecompressor::IsCabinet(int fd, CCabinetInfo* pInfo) {
    if (!m_bCreated) return Fail(CCabError::badState);
    return ReadHeader(fd, pInfo) ? TRUE : Fail(CCabError::notCabinet);
}

BOOL CCabDecompressor::Copy(const char* pszName, const char* pszPath, CabNotifyCallback pfnNotify,
                            void* pContext) {
    if (!m_bCreated || !pszName || !pfnNotify) return Fail(CCabError::badState);
    std::string path = pszPath ? pszPath : "";
    if (!path.empty() && path.back() != '/') path += '/';
    path += pszName;

    // libgcab reads some headers that are not ours to read (another format version).
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(CCabError::openFile, errno);
    BOOL header = ReadHeader(fd, nullptr);
    struct stat st;
    // If fstat fails, the size counts as 0, and the ratio check below then refuses any cabinet
    // whose entries claim bytes.
    ULONGLONG fileSize = fstat(fd, &st) == 0 ? (ULONGLONG)st.st_size : 0;
    close(fd);
    if (!header) return Fail(CCabError::notCabinet);
    GFile* source = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    GFileInputStream* in = g_file_read(source, nullptr, &error);
    g_object_unref(source);
    if (!in) {
        g_clear_error(&error);
        return Fail(CCabError::openFile, ENOENT);
    }
    GCabCabinet* cabinet = gcab_cabinet_new();
    BOOL ok = gcab_cabinet_load(cabinet, G_INPUT_STREAM(in), nullptr, &error);
    g_object_unref(in);
    std::vector<GCabFile*> files;
    if (ok) {
        files = Entries(cabinet);
        // The ratio bound comes from 32768 / 8 = 4096 bytes out for each byte in: a cabinet of
        // 1000 bytes may claim at most 4096000 in total. The sums are 64-bit, so large claimed
        // sizes do not wrap round to a small total.
        ULONGLONG total = 0, largest = 0;
        for (GCabFile* f : files) {
            const ULONGLONG size = gcab_file_get_size(f);
            total += size;
            largest = size > largest ? size : largest;
        }
        // Every data block holds at most 32 KiB and takes at least 8 bytes of the file: entries
        // that claim more cannot be real, and are not worth the memory.
        if (largest > m_nMaxEntryBytes || total > kMaxExpandedBytes || total > fileSize * 4096) {
            g_object_unref(cabinet);
            return Fail(CCabError::tooLarge);
        }
        // No folder given: the entries are decompressed into memory.
        ok = gcab_cabinet_extract_simple(cabinet, nullptr, nullptr, nullptr, nullptr, &error);
    }
    g_clear_error(&error);
    // A failed load and a failed extraction both end here and are reported alike, before the
    // callback has seen an entry.
    if (!ok) {
        g_object_unref(cabinet);
        return Fail(CCabError::notCabinet);
    }

    int code = CCabError::none;
    for (GCabFile* f : files) {
        guint32 attributes = gcab_file_get_attributes(f);
        std::string name;
        if (!DecodeCabinetName(gcab_file_get_name(f), (attributes & CAB_ATTRIBUTE_NAME_IS_UTF) != 0, &name)) {
            code = CCabError::badName;
            break;
        }
        GBytes* bytes = gcab_file_get_bytes(f);
        gsize size = 0;
        const BYTE* data = bytes ? (const BYTE*)g_bytes_get_data(bytes, &size) : nullptr;
        // The same record serves both notifications of an entry, so the descriptor set in the
        // first is still there in the second. The record and its name last for this pass only; a
        // callback that needs the name later has to copy it.
        CCabNotification n;
        n.m_pszName = name.c_str();
        n.m_nSize = (ULONG)size;
        n.m_nAttributes = (WORD)attributes;
        n.m_pContext = pContext;
        if (GDateTime* dt = gcab_file_get_date_time(f)) {
            GDateTimeToDosDateTime(dt, &n.m_nDate, &n.m_nTime);
            g_date_time_unref(dt);
        }
        int answer = pfnNotify(CAB_NOTIFY_COPY_FILE, &n);
        // A skipped entry gets no close notification, since there is no descriptor to close.
        if (answer == CAB_COPY_SKIP) continue;
        // An answer of CAB_COPY_WRITE without a valid descriptor ends the copy just as
        // CAB_COPY_ABORT does.
        if (answer != CAB_COPY_WRITE || n.m_hFile < 0) {
            code = CCabError::userAbort;
            break;
        }
        n.m_bWriteFailed = size && !WriteAllBytes(n.m_hFile, data, size);
        // Taken before the callback runs, because its own file calls may change errno.
        int err = errno;
        // Sent after a failed write too, so that the callback can close its descriptor. The write
        // failure then takes precedence over whatever the callback answers.
        BOOL goOn = pfnNotify(CAB_NOTIFY_CLOSE_FILE_INFO, &n);
        if (n.m_bWriteFailed) {
            g_object_unref(cabinet);
            return Fail(CCabError::writeFile, err);
        }
        if (!goOn) {
            code = CCabError::userAbort;
            break;
        }
    }
    g_object_unref(cabinet);
    return code == CCabError::none ? TRUE : Fail(code);
}

BOOL CCabDecompressor::Destroy() {
    // The flag is the only thing to reset here, as Copy releases its cabinet on each way out.
    BOOL was = m_bCreated;
    m_bCreated = FALSE;
    return was;
}
