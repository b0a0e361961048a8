/*
 * Gathers the contents of source files in one libgcab folder in memory and writes them out as a
 * single cabinet file. Create has to succeed first; each AddFile then reads one source whole and
 * hands it to the folder, and Flush serialises the folder, patches the bytes and only then opens
 * the target. The attribute words are kept beside the folder in the same order, because
 * PatchCabinetHeader matches them to entries by position. Failures are recorded through Fail and
 * stay in the error record until the next Create or the next failure.
 */
#include "platform/cabinet/CabCompressor.h"

#include "platform/cabinet/CabFormat.h"
#include "platform/cabinet/GcabCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One folder holds at most 65535 data blocks of 32 KiB.
const ULONGLONG kMaxFolderBytes = 65535ull * 32768ull;

// Loops because read may deliver fewer bytes than asked. An end of file before size bytes counts
// as a failure, so a source that shrinks after its size was taken is refused; a size of 0 succeeds
// without reading.
BOOL ReadAll(int fd, ULONGLONG size, guint8* buffer) {
    ULONGLONG done = 0;
    while (done < size) {
        ssize_t n = read(fd, buffer + done, (size_t)(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return FALSE;
        done += (ULONGLONG)n;
    }
    return TRUE;
}

std::string JoinPath(const CString& folder, const CString& name) {
    std::string path = folder.GetString();
    if (!path.empty() && path.back() != '/') path += '/';
    return path + name.GetString();
}

} // namespace

CCabCompressor::CCabCompressor()
    : m_pFolder(nullptr), m_nCompression(CAB_COMPRESS_MSZIP), m_nTotal(0), m_bCreated(FALSE) {}

CCabCompressor::~CCabCompressor() {
    Destroy();
}

BOOL CCabCompressor::Fail(int code, int err) {
    m_Error.Set(code, err);
    return FALSE;
}

BOOL CCabCompressor::Create(const CCabParameters& params) {
    Destroy();
    m_Error = CCabError();
    // A maximum size below the 36 bytes of the fixed header could not hold any cabinet. The
    // default of 0 is refused here too, so the caller has to set a limit.
    if (params.m_nReserveHeader || params.m_nReserveFolder || params.m_nReserveData ||
        params.m_nCabinet > 1 || params.m_strCabinetName.IsEmpty() ||
        params.m_nMaxCabinetSize < CAB_HEADER_SIZE)
        return Fail(CCabError::badParameters);
    if (!OpenedLibraryLoaded(QM_LIBGCAB_SONAME)) return Fail(CCabError::openFile, errno);
    m_Params = params;
    m_bCreated = TRUE;
    return TRUE;
}

BOOL CCabCompressor::AddFile(const char* pszSource, const char* pszName, BOOL bExecute,
                             CabOpenInfoCallback pfnOpenInfo, void* pContext, int nCompression) {
    if (!m_bCreated || !pfnOpenInfo) return Fail(CCabError::badState);
    if (nCompression != CAB_COMPRESS_MSZIP && nCompression != CAB_COMPRESS_NONE)
        return Fail(CCabError::badParameters);
    // The folder has one compression, fixed by the first entry that reaches it; a later entry
    // asking for the other one is refused.
    if (m_pFolder && nCompression != m_nCompression) return Fail(CCabError::badParameters);
    std::string stored;
    BOOL isUtf = FALSE;
    if (!pszName || !*pszName || !EncodeCabinetName(pszName, &stored, &isUtf))
        return Fail(CCabError::badName);

    WORD date = 0, time = 0, attributes = 0;
    int err = 0;
    int fd = pfnOpenInfo(pszSource, &date, &time, &attributes, &err, pContext);
    if (fd < 0) return Fail(CCabError::openFile, err);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        err = errno;
        close(fd);
        return Fail(CCabError::readFile, err);
    }
    ULONGLONG size = (ULONGLONG)st.st_size;
    // The folder limit is the tighter of the two: 65535 * 32768 is 2147450880 bytes, just under 2
    // GiB. Testing the single size first also keeps the sum from overflowing.
    if (size > 0xFFFFFFFFull || m_nTotal + size > kMaxFolderBytes) {
        close(fd);
        return Fail(CCabError::tooLarge);
    }
    // An empty source still asks for one byte, because g_try_malloc(0) returns null and would be
    // taken for a lack of memory.
    guint8* buffer = (guint8*)g_try_malloc(size ? (gsize)size : 1);
    if (!buffer) {
        close(fd);
        return Fail(CCabError::allocation);
    }
    BOOL ok = ReadAll(fd, size, buffer);
    // Saved before close, which may change errno.
    err = errno;
    close(fd);
    if (!ok) {
        g_free(buffer);
        return Fail(CCabError::readFile, err);
    }

    if (!m_pFolder) {
        m_pFolder = gcab_folder_new(nCompression == CAB_COMPRESS_MSZIP ? GCAB_COMPRESSION_MSZIP
                                                                       : GCAB_COMPRESSION_NONE);
        m_nCompression = nCompression;
    }
    // The GBytes takes over the buffer, so from here on it must not be freed directly.
    GBytes* bytes = g_bytes_new_take(buffer, (gsize)size);
    GCabFile* file = gcab_file_new_with_bytes(stored.c_str(), bytes);
    g_bytes_unref(bytes);
    // The execute and name bits that the callback reports are dropped and set afresh from bExecute
    // and the encoding chosen above. For example, 0x20 with bExecute and a cp932 name gives 0x60.
    WORD word = (WORD)((attributes & ~(CAB_ATTRIBUTE_EXECUTE | CAB_ATTRIBUTE_NAME_IS_UTF)) |
                       (bExecute ? CAB_ATTRIBUTE_EXECUTE : 0) | (isUtf ? CAB_ATTRIBUTE_NAME_IS_UTF : 0));
    gcab_file_set_attributes(file, word);
    if (GDateTime* dt = DosDateTimeToGDateTime(date, time)) {
        gcab_file_set_date_time(file, dt);
        g_date_time_unref(dt);
    }
    GError* error = nullptr;
    ok = gcab_folder_add_file(m_pFolder, file, FALSE, nullptr, &error);
    g_object_unref(file);
    if (!ok) {
        g_clear_error(&error);
        return Fail(CCabError::badName); // the name is in the cabinet already
    }
    // Recorded only once the folder has accepted the entry: a word for a refused one would shift
    // the later words and make the count check in PatchCabinetHeader fail.
    m_Attributes.push_back(word);
    m_nTotal += size;
    return TRUE;
}

BOOL CCabCompressor::Flush() {
    if (!m_bCreated) return Fail(CCabError::badState);
    if (!m_pFolder) m_pFolder = gcab_folder_new(GCAB_COMPRESSION_MSZIP);
    GCabCabinet* cabinet = gcab_cabinet_new();
    // The cabinet is built in memory because its bytes are patched before they are stored. A
    // cabinet that is too large or cannot be patched therefore leaves an existing target file
    // untouched.
    GOutputStream* out = g_memory_output_stream_new_resizable();
    GError* error = nullptr;
    BOOL ok = gcab_cabinet_add_folder(cabinet, m_pFolder, &error) &&
              gcab_cabinet_write_simple(cabinet, out, nullptr, nullptr, nullptr, &error) &&
              g_output_stream_close(out, nullptr, &error);
    g_clear_error(&error);
    g_object_unref(cabinet);
    if (!ok) {
        g_object_unref(out);
        return Fail(CCabError::writeFile);
    }
    GMemoryOutputStream* mem = G_MEMORY_OUTPUT_STREAM(out);
    BYTE* data = (BYTE*)g_memory_output_stream_get_data(mem);
    // The data size counts the bytes written, while the stream's plain size would be that of its
    // allocated buffer. The bytes belong to the stream, which has to live until they are in the
    // file.
    size_t size = g_memory_output_stream_get_data_size(mem);
    int code = CCabError::none, err = 0;
    if (size > m_Params.m_nMaxCabinetSize)
        code = CCabError::tooLarge;
    else if (!PatchCabinetHeader(data, size, m_Params.m_nSetId, m_Attributes))
        code = CCabError::writeFile;
    else {
        std::string path = JoinPath(m_Params.m_strCabinetPath, m_Params.m_strCabinetName);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || !WriteAllBytes(fd, data, size) || fsync(fd) != 0) {
            code = fd < 0 ? CCabError::openFile : CCabError::writeFile;
            err = errno;
        }
        // A failed close matters only when nothing failed earlier, so the first error is the one
        // reported.
        if (fd >= 0 && close(fd) != 0 && code == CCabError::none) {
            code = CCabError::writeFile;
            err = errno;
        }
    }
    g_object_unref(out);
    return code == CCabError::none ? TRUE : Fail(code, err);
}

BOOL CCabCompressor::Destroy() {
    if (m_pFolder) g_object_unref(m_pFolder);
    m_pFolder = nullptr;
    m_Attributes.clear();
    m_nTotal = 0;
    BOOL was = m_bCreated;
    m_bCreated = FALSE;
    return was;
}
