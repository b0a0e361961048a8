// libgsf, with the GIO it brings, is opened at the first compound file: its casts are plain casts
// and its calls go through the opened library (GLib itself comes with Qt).
#define G_DISABLE_CAST_CHECKS
#include "platform/wordml/OleCompound.h"
#include "platform/win/OpenedLibrary.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#ifndef QM_LIBGSF_SONAME
// A build can name another library file by defining this first.
#define QM_LIBGSF_SONAME "libgsf-1.so.114"
#endif
// The defines below stand after the libgsf headers, since a macro of the same name would otherwise
// rewrite the headers' own declarations. Another libgsf function used here needs its own line.
#define QM_GSF_CALL(name) QM_OPENED_CALL(QM_LIBGSF_SONAME, name)
#define gsf_init QM_GSF_CALL(gsf_init)
#define gsf_infile_child_by_name QM_GSF_CALL(gsf_infile_child_by_name)
#define gsf_infile_msole_get_class_id QM_GSF_CALL(gsf_infile_msole_get_class_id)
#define gsf_infile_msole_new QM_GSF_CALL(gsf_infile_msole_new)
#define gsf_input_memory_new QM_GSF_CALL(gsf_input_memory_new)
#define gsf_input_read QM_GSF_CALL(gsf_input_read)
#define gsf_input_size QM_GSF_CALL(gsf_input_size)
#define gsf_outfile_msole_new QM_GSF_CALL(gsf_outfile_msole_new)
#define gsf_outfile_msole_set_class_id QM_GSF_CALL(gsf_outfile_msole_set_class_id)
#define gsf_outfile_new_child QM_GSF_CALL(gsf_outfile_new_child)
#define gsf_output_close QM_GSF_CALL(gsf_output_close)
#define gsf_output_memory_get_bytes QM_GSF_CALL(gsf_output_memory_get_bytes)
#define gsf_output_memory_new QM_GSF_CALL(gsf_output_memory_new)
#define gsf_output_size QM_GSF_CALL(gsf_output_size)
#define gsf_output_write QM_GSF_CALL(gsf_output_write)
#define g_object_unref QM_GSF_CALL(g_object_unref)

#include <cstring>
#include <string>

const char kOleNativeStreamName[] = "NativeData";

namespace {

// Unit of the reader's size check: at least 3 * 512 = 1536 bytes, and a multiple of 512.
const size_t kSectorSize = 512;
// The octal escape ends after three digits. Written as \x01, the escape in the next name would
// take the C of CompObj as one more hex digit.
const char kOleStream[] = "\001Ole";
const char kCompObjStream[] = "\001CompObj";
// The header of "\1CompObj": its version marks and the reserved -1 before the class id.
const BYTE kCompObjHeader[] = {0x01, 0x00, 0xFE, 0xFF, 0x03, 0x0A, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
// "\1Ole": version 0x02000001, then flags, link update option, reserved and moniker size, all 0.
const BYTE kOleStreamBytes[20] = {0x01, 0x00, 0x00, 0x02};

// False when the library cannot be opened.
bool InitLibrary() {
    // Runs once, at the first call, and keeps its result: a failed opening is remembered and not
    // tried again.
    static const bool done = [] {
        if (!OpenedLibraryLoaded(QM_LIBGSF_SONAME)) return false;
        gsf_init();
        return true;
    }();
    return done;
}

// Lowest byte first, whatever the machine's order: 0x02000001 becomes 01 00 00 02.
void PutLong(std::vector<BYTE>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((BYTE)(v >> (8 * i)));
}

// Sixteen bytes: the three numeric fields go lowest byte first, while Data4 is already a byte
// array and keeps its order. GetGuid reads the same layout back, so the two must change together.
void PutGuid(std::vector<BYTE>& out, const CLSID& id) {
    PutLong(out, id.Data1);
    out.push_back((BYTE)id.Data2), out.push_back((BYTE)(id.Data2 >> 8));
    out.push_back((BYTE)id.Data3), out.push_back((BYTE)(id.Data3 >> 8));
    out.insert(out.end(), id.Data4, id.Data4 + 8);
}

CLSID GetGuid(const BYTE* p) {
    CLSID id;
    id.Data1 = (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
    id.Data2 = (WORD)(p[4] | (p[5] << 8));
    id.Data3 = (WORD)(p[6] | (p[7] << 8));
    std::memcpy(id.Data4, p + 8, 8);
    return id;
}

// A length with its NUL, then the text and the NUL.
void PutAnsi(std::vector<BYTE>& out, const CString& s) {
    // The length counts the NUL, so an empty string is written as length 1 and one zero byte, not
    // as the length 0 that GetAnsi takes for absent.
    PutLong(out, (uint32_t)s.GetLength() + 1);
    out.insert(out.end(), s.GetString(), s.GetString() + s.GetLength() + 1);
}

// Reads what PutAnsi writes and moves the offset past it: "abc" has length 4, of which 3
// characters are kept. An absent string succeeds and leaves the target as it was. Once the first
// check has passed, the offset is within the data, so the subtraction in the second one cannot
// wrap.
bool GetAnsi(const std::vector<BYTE>& in, size_t& at, CString* s) {
    if (at + 4 > in.size()) return false;
    const uint32_t n = in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | ((uint32_t)in[at + 3] << 24);
    at += 4;
    if (n == 0) return true; // absent
    if (n > in.size() - at) return false;
    *s = CString((const char*)&in[at], (int)(n - 1));
    at += n;
    return true;
}

bool WriteStream(GsfOutfile* file, const char* name, const std::vector<BYTE>& bytes) {
    GsfOutput* child = gsf_outfile_new_child(file, name, FALSE);
    if (!child) return false;
    // An empty stream is still created, only the write is skipped. The child is closed and
    // released even after a failed write.
    const bool ok = bytes.empty() || gsf_output_write(child, bytes.size(), bytes.data());
    const bool closed = gsf_output_close(child);
    g_object_unref(child);
    return ok && closed;
}

bool ReadStream(GsfInfile* file, const char* name, std::vector<BYTE>* out) {
    GsfInput* child = gsf_infile_child_by_name(file, name);
    if (!child) return false;
    const gsf_off_t size = gsf_input_size(child);
    // A negative size means failure, and streams of 2 GB or more are refused before memory is set
    // aside for them.
    bool ok = size >= 0 && size < (gsf_off_t)1 << 31;
    if (ok) {
        out->resize((size_t)size);
        // Size 0 succeeds without a read, so a null result here can only mean failure.
        ok = size == 0 || gsf_input_read(child, (size_t)size, out->data()) != nullptr;
    }
    g_object_unref(child);
    return ok;
}

} // namespace

// The class id is stored twice, on the root storage and inside "\1CompObj". On failure the
// caller's vector is left as it was.
BOOL WriteOleCompoundObject(const COleCompoundObject& object, std::vector<BYTE>* pBytes) {
    if (!pBytes || !InitLibrary()) return FALSE;
    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* file = gsf_outfile_msole_new(sink);
    bool ok = file != nullptr;
    if (ok) {
        std::vector<BYTE> id;
        PutGuid(id, object.clsid);
        ok = gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(file), id.data());
        std::vector<BYTE> compObj(kCompObjHeader, kCompObjHeader + sizeof kCompObjHeader);
        PutGuid(compObj, object.clsid);
        PutAnsi(compObj, object.userType);
        PutLong(compObj, 0); // no clipboard format
        PutAnsi(compObj, object.progId);
        ok = ok && WriteStream(file, kOleStream, std::vector<BYTE>(kOleStreamBytes, kOleStreamBytes + 20));
        ok = ok && WriteStream(file, kCompObjStream, compObj);
        ok = ok && WriteStream(file, kOleNativeStreamName, object.native);
        // The close stands left of && so that it runs even when a stream failed. It must come
        // before the bytes are taken, as it completes the file in the sink.
        ok = gsf_output_close(GSF_OUTPUT(file)) && ok;
        g_object_unref(file);
    }
    if (ok) {
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        const gsf_off_t size = gsf_output_size(sink);
        ok = bytes && size > 0;
        // The bytes belong to the sink, so they are copied before it is released.
        if (ok) pBytes->assign(bytes, bytes + size);
    }
    // Closing the compound file closed the memory under it.
    g_object_unref(sink);
    return ok;
}

// The object is reset once the file opens: bytes refused earlier leave it untouched, but a missing
// native stream gives FALSE with the class id and names already filled in.
BOOL ReadOleCompoundObject(const std::vector<BYTE>& bytes, COleCompoundObject* pObject) {
    // A compound file is whole sectors: a header and at least a directory and an allocation table.
    if (!pObject || bytes.size() < 3 * kSectorSize || bytes.size() % kSectorSize != 0) return FALSE;
    if (!InitLibrary()) return FALSE;
    // FALSE leaves the memory with the caller's vector, which outlives the source because that is
    // released before the return.
    GsfInput* source = gsf_input_memory_new(bytes.data(), (gsf_off_t)bytes.size(), FALSE);
    if (!source) return FALSE;
    GError* error = nullptr;
    GsfInfile* file = gsf_infile_msole_new(source, &error);
    if (error) g_error_free(error);
    bool ok = file != nullptr;
    if (ok) {
        *pObject = COleCompoundObject();
        guint8 id[16];
        if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(file), id)) pObject->clsid = GetGuid(id);
        std::vector<BYTE> compObj;
        // 28 is the 12 header bytes and the 16 of the class id, which is passed over here because
        // the root storage has supplied it.
        if (ReadStream(file, kCompObjStream, &compObj) && compObj.size() >= 28) {
            size_t at = 28;
            CString userType, format, progId;
            if (GetAnsi(compObj, at, &userType)) {
                pObject->userType = userType;
                // The clipboard format: absent, a registered name, or a standard format number.
                const bool named = at + 4 <= compObj.size() && compObj[at + 3] < 0x80;
                // A top byte below 0x80 means a string length: the 0 that the writer stores takes
                // this way and moves on by 4. Otherwise a 4-byte marker and a 4-byte format number
                // are skipped, 8 in all. With fewer than 4 bytes left, the offset passes the end
                // and the ProgID stays empty.
                if (named ? GetAnsi(compObj, at, &format) : (at += 8, at <= compObj.size()))
                    if (GetAnsi(compObj, at, &progId)) pObject->progId = progId;
            }
        }
        ok = ReadStream(file, kOleNativeStreamName, &pObject->native);
        g_object_unref(file);
    }
    g_object_unref(source);
    return ok;
}
