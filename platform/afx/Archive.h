// The class library's object archive over a CFile: little-endian scalars, counts, ANSI
// strings and tagged persistent objects, byte for byte as the stored nodes and clipboard data
// expect.
//
// Failures throw CArchiveException* (see Exception.h): every read past the end of the stream
// (endOfFile, including raw Read), an unregistered class name (badClass), a class stored with
// another schema (badSchema), a tag that refers to nothing (badIndex); file errors come from
// the file as CFileException*. Once a write to the file has failed, every later Write, Flush
// and Close of the archive throws too, so that a failure trapped on the way cannot pass for a
// complete store.
//
// Scalars are written with the width of their type: use BYTE, WORD, short, int, LONG, DWORD,
// UINT, float, double. long and size_t are 64 bits here and write 8 bytes.
//
// Object tagging, WORD tags:
//   0x0000                     null pointer
//   0xFFFF schema len name     a class not yet seen in this archive, then its object
//   0x8000 | class index       a class already seen, then its object
//   object index               an object already written
//   0x7FFF DWORD               either of the last two when the index is 0x7FFF or more
//                              (a class reference has bit 0x80000000 set)
// Classes and objects share one index counter from 1; a new class takes its index first.
#pragma once
#include "platform/afx/File.h"
#include "platform/afx/String.h"

#include <initializer_list>
#include <unordered_map>
#include <vector>

class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes a storing archive that was not closed (errors are swallowed here; call Close to
    // see them).
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Writes out buffered bytes (storing), or gives unread buffered bytes back to the file so
    // that its position is just after what was read (loading).
    void Flush();
    // Flushes and detaches from the file; the file stays open.
    void Close();
    // Detaches without writing anything.
    void Abort();

    // Throws endOfFile unless exactly nMax bytes could be read.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    void WriteObject(const CObject* pOb);
    // Reads a tagged object; with a class given, the object must be of it or derived from it
    // (badClass otherwise).
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // Reads a new object of exactly one of the classes: any other class, a reference to an
    // object read before and a null are badClass, thrown before anything is made. For data
    // from outside, which must not choose the class that is built.
    CObject* ReadObjectOf(std::initializer_list<const CRuntimeClass*> classes);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr);

    CArchive& operator<<(BYTE v) { return WriteLE(v, 1); }
    CArchive& operator<<(char v) { return WriteLE((BYTE)v, 1); }
    CArchive& operator<<(signed char v) { return WriteLE((BYTE)v, 1); }
    CArchive& operator<<(WORD v) { return WriteLE(v, 2); }
    CArchive& operator<<(short v) { return WriteLE((WORD)v, 2); }
    CArchive& operator<<(char16_t v) { return WriteLE((WORD)v, 2); }
    CArchive& operator<<(int v) { return WriteLE((DWORD)v, 4); }
    CArchive& operator<<(unsigned v) { return WriteLE(v, 4); }
    CArchive& operator<<(LONGLONG v) { return WriteLE((ULONGLONG)v, 8); }
    CArchive& operator<<(ULONGLONG v) { return WriteLE(v, 8); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const CObject* pOb) {
        WriteObject(pOb);
        return *this;
    }

    CArchive& operator>>(BYTE& v) { return ReadLE(v); }
    CArchive& operator>>(char& v) { return ReadLE(v); }
    CArchive& operator>>(signed char& v) { return ReadLE(v); }
    CArchive& operator>>(WORD& v) { return ReadLE(v); }
    CArchive& operator>>(short& v) { return ReadLE(v); }
    CArchive& operator>>(char16_t& v) { return ReadLE(v); }
    CArchive& operator>>(int& v) { return ReadLE(v); }
    CArchive& operator>>(unsigned& v) { return ReadLE(v); }
    CArchive& operator>>(LONGLONG& v) { return ReadLE(v); }
    CArchive& operator>>(ULONGLONG& v) { return ReadLE(v); }
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    // Also takes the class library's UTF-16 string form (0xFF 0xFFFE marker), converted.
    CArchive& operator>>(CString& s);
    CArchive& operator>>(CObject*& pOb) {
        pOb = ReadObject(nullptr);
        return *this;
    }

    // The document the archived objects belong to, for objects that keep a pointer to theirs;
    // null unless the owner sets it. The archive only carries it.
    CDocument* m_pDocument = nullptr;

private:
    template <class T> CArchive& WriteLE(T v, int n) {
        BYTE b[8];
        for (int i = 0; i < n; ++i) b[i] = (BYTE)((ULONGLONG)v >> (8 * i));
        Write(b, (UINT)n);
        return *this;
    }
    template <class T> CArchive& ReadLE(T& v) {
        BYTE b[sizeof(T)];
        Read(b, sizeof(T));
        ULONGLONG u = 0;
        for (size_t i = 0; i < sizeof(T); ++i) u |= (ULONGLONG)b[i] << (8 * i);
        v = (T)u;
        return *this;
    }
    void WriteBuffer();
    void WriteToFile(const void* p, size_t n);
    void WriteTag(DWORD index, bool isClass);
    // The class of a class tag, or null with *pObTag the object index (0 for null).
    CRuntimeClass* ReadClassOrTag(const CRuntimeClass* pClassRefRequested, DWORD* pObTag);
    [[noreturn]] void Throw(int cause) const;
    // A new object of the class, registered under the next index and loaded.
    CObject* CreateAndLoad(CRuntimeClass* pClass);

    struct LoadEntry {
        CRuntimeClass* pClass; // set for class entries
        CObject* pObject;      // set for object entries
    };

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buf;
    size_t m_nCur = 0; // next byte to read or write
    size_t m_nMax = 0; // loading: bytes held in the buffer
    bool m_bClosed = false;
    bool m_bWriteFailed = false;
    DWORD m_nMapCount = 1;
    std::unordered_map<const void*, DWORD> m_storeMap; // classes and objects written
    std::vector<LoadEntry> m_loadArray;                // index 0 is null
};
