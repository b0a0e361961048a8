/*
 * Buffers a CFile in one direction, chosen by the mode, and numbers classes and objects so that
 * repeated ones are stored as short references. Scalars and strings pass through Write and Read,
 * which share m_buf and its cursors; WriteObject and ReadObject call an object's Serialize, which
 * may re-enter the archive for nested objects. Loading must register entries in just the order
 * storing numbered them, or later references point at the wrong thing.
 */
#include "platform/afx/Archive.h"

#include "platform/win/CodePage.h"

#include <cstring>

namespace {
const WORD wNullTag = 0x0000;
const WORD wNewClassTag = 0xFFFF;
const WORD wClassTag = 0x8000;
const WORD wBigObjectTag = 0x7FFF;
const DWORD dwBigClassTag = 0x80000000;
const UINT nChunk = 64 * 1024;
} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* /*lpBuf*/)
    : m_pFile(pFile), m_nMode(nMode), m_buf(nBufSize < 64 ? 64 : (size_t)nBufSize) {
    // Entry 0 stands for null, so the first real entry gets index 1, the value m_nMapCount starts
    // from when storing.
    m_loadArray.push_back({nullptr, nullptr});
}

CArchive::~CArchive() {
    if (m_bClosed || !m_pFile) return;
    if (IsStoring() && (m_nMode & bNoFlushOnDelete)) return;
    try {
        Flush();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

void CArchive::Throw(int cause) const {
    AfxThrowArchiveException(cause, m_pFile ? m_pFile->GetFilePath().c_str() : nullptr);
}

void CArchive::WriteToFile(const void* p, size_t n) {
    try {
        m_pFile->Write(p, (UINT)n);
    } catch (...) {
        m_bWriteFailed = true;
        throw;
    }
}

void CArchive::WriteBuffer() {
    if (m_nCur == 0) return;
    size_t n = m_nCur;
    // Emptied before the write, so bytes of a failed write are not sent a second time.
    m_nCur = 0;
    WriteToFile(m_buf.data(), n);
}

void CArchive::Flush() {
    if (!m_pFile) Throw(CArchiveException::genericException);
    if (IsStoring()) {
        if (m_bWriteFailed) Throw(CArchiveException::genericException);
        WriteBuffer();
        return;
    }
    size_t unread = m_nMax - m_nCur;
    m_nCur = m_nMax = 0;
    // With 4096 bytes buffered and 1000 of them consumed, the file moves back 3096.
    if (unread) m_pFile->Seek(-(LONGLONG)unread, CFile::current);
}

void CArchive::Close() {
    if (m_bClosed) return;
    if (m_pFile) Flush();
    m_bClosed = true;
    m_pFile = nullptr;
}

void CArchive::Abort() {
    m_bClosed = true;
    m_pFile = nullptr;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (!IsStoring()) Throw(CArchiveException::readOnly);
    if (!m_pFile || m_bWriteFailed) Throw(CArchiveException::genericException);
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        size_t room = m_buf.size() - m_nCur;
        if (room == 0) {
            WriteBuffer();
            // Once the buffer is empty, a remainder at least as large as it bypasses the copy.
            // With a 4096-byte buffer holding 4000, a write of 10000 fills 96, flushes, then sends
            // 9904 directly.
            if (nMax >= m_buf.size()) {
                WriteToFile(p, nMax);
                return;
            }
            continue;
        }
        size_t n = nMax < room ? nMax : room;
        std::memcpy(m_buf.data() + m_nCur, p, n);
        m_nCur += n;
        p += n;
        nMax -= (UINT)n;
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (!IsLoading()) Throw(CArchiveException::writeOnly);
    if (!m_pFile) Throw(CArchiveException::genericException);
    BYTE* p = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_nCur == m_nMax) {
            UINT left = nMax - done;
            // The buffer is used up here, so a large remainder can go straight to the caller's
            // memory without breaking the order. This path asks the file once and takes a short
            // count as the end of the stream.
            if (left >= m_buf.size()) {
                done += m_pFile->Read(p + done, left);
                if (done < nMax) Throw(CArchiveException::endOfFile);
                break;
            }
            m_nCur = 0;
            // A short read is fine here, since the loop asks again; only zero bytes means the end.
            m_nMax = m_pFile->Read(m_buf.data(), (UINT)m_buf.size());
            if (m_nMax == 0) Throw(CArchiveException::endOfFile);
        }
        size_t n = m_nMax - m_nCur;
        if (n > nMax - done) n = nMax - done;
        std::memcpy(p + done, m_buf.data() + m_nCur, n);
        m_nCur += n;
        done += (UINT)n;
    }
    return nMax;
}

CArchive& CArchive::operator<<(float v) {
    DWORD u;
    std::memcpy(&u, &v, 4);
    return WriteLE(u, 4);
}

CArchive& CArchive::operator<<(double v) {
    ULONGLONG u;
    std::memcpy(&u, &v, 8);
    return WriteLE(u, 8);
}

CArchive& CArchive::operator>>(float& v) {
    DWORD u;
    ReadLE(u);
    std::memcpy(&v, &u, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& v) {
    ULONGLONG u;
    ReadLE(u);
    std::memcpy(&v, &u, 8);
    return *this;
}

void CArchive::WriteCount(DWORD dwCount) {
    // 0xFFFF is the escape for the long form: 65534 is stored in two bytes, 65535 in six.
    if (dwCount < 0xFFFF) {
        *this << (WORD)dwCount;
    } else {
        *this << (WORD)0xFFFF;
        *this << dwCount;
    }
}

DWORD CArchive::ReadCount() {
    WORD w;
    *this >> w;
    if (w != 0xFFFF) return w;
    DWORD d;
    *this >> d;
    return d;
}

CArchive& CArchive::operator<<(const CString& s) {
    DWORD n = (DWORD)s.GetLength();
    if (n < 0xFF) {
        *this << (BYTE)n;
    } else {
        *this << (BYTE)0xFF;
        // 0xFFFE as a WORD would be taken for the UTF-16 marker on loading, so a length of 65534
        // already uses the DWORD form. A length of 300 is stored as FF 2C 01.
        if (n < 0xFFFE) {
            *this << (WORD)n;
        } else {
            *this << (WORD)0xFFFF;
            *this << n;
        }
    }
    Write(s.GetString(), n);
    return *this;
}

CArchive& CArchive::operator>>(CString& s) {
    // Length: BYTE, or 0xFF and WORD, or 0xFF 0xFFFF and DWORD; 0xFF 0xFFFE marks UTF-16
    // text whose length (in units) follows in the same form.
    auto readLength = [this](bool& wide) {
        BYTE b;
        *this >> b;
        if (b < 0xFF) return (DWORD)b;
        WORD w;
        *this >> w;
        if (w == 0xFFFE && !wide) {
            wide = true;
            // A dummy value; the caller sees wide set and calls again for the real length. On that
            // second call 0xFFFE is an ordinary length.
            return (DWORD)0xFFFFFFFF;
        }
        if (w < 0xFFFF) return (DWORD)w;
        DWORD d;
        *this >> d;
        return d;
    };
    bool wide = false;
    DWORD n = readLength(wide);
    if (wide) n = readLength(wide);
    // Doubled as size_t, because a DWORD would wrap from 0x80000000 units on.
    size_t bytes = wide ? (size_t)n * 2 : n;
    // Read in chunks, so that a damaged length fails at the end of the stream, not in new.
    std::string raw;
    while (raw.size() < bytes) {
        size_t k = bytes - raw.size() < nChunk ? bytes - raw.size() : nChunk;
        size_t at = raw.size();
        raw.resize(at + k);
        Read(&raw[at], (UINT)k);
    }
    if (!wide) {
        s = CString(raw.data(), (int)raw.size());
    } else {
        std::u16string w(n, u'\0');
        for (size_t i = 0; i < n; ++i) w[i] = (char16_t)((BYTE)raw[2 * i] | ((BYTE)raw[2 * i + 1] << 8));
        s = CString(w.c_str());
    }
    return *this;
}

void CArchive::WriteTag(DWORD index, bool isClass) {
    // 0x7FFF needs the long form: as an object it equals the escape itself, and as a class it
    // would become 0xFFFF, the new-class tag. Class 3 is 0x8003, object 3 is 0x0003.
    if (index < wBigObjectTag) {
        *this << (WORD)(isClass ? (wClassTag | index) : index);
    } else {
        *this << wBigObjectTag;
        *this << (DWORD)(isClass ? (dwBigClassTag | index) : index);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    if (!IsStoring()) Throw(CArchiveException::readOnly);
    if (!pClassRef || pClassRef->m_wSchema == 0xFFFF) Throw(CArchiveException::badClass);
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, true);
        return;
    }
    WORD nLen = (WORD)std::strlen(pClassRef->m_lpszClassName);
    *this << wNewClassTag;
    *this << (WORD)pClassRef->m_wSchema;
    *this << nLen;
    Write(pClassRef->m_lpszClassName, nLen);
    m_storeMap[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb) {
    if (!IsStoring()) Throw(CArchiveException::readOnly);
    if (!pOb) {
        *this << wNullTag;
        return;
    }
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, false);
        return;
    }
    // For two objects of one new class, the class gets index 1, the first object 2 and the second
    // 3; the second is preceded by the tag 0x8001.
    WriteClass(pOb->GetRuntimeClass());
    // Numbered before Serialize, so an object that leads back to itself is stored as a reference
    // instead of recursing for ever. The map goes by address, so stored objects must stay alive
    // while the archive is in use.
    m_storeMap[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClassOrTag(const CRuntimeClass* pClassRefRequested, DWORD* pObTag) {
    if (!IsLoading()) Throw(CArchiveException::writeOnly);
    *pObTag = 0;
    WORD wTag;
    *this >> wTag;
    CRuntimeClass* pClass = nullptr;
    if (wTag == wNewClassTag) {
        WORD wSchema, nLen;
        *this >> wSchema >> nLen;
        std::string name(nLen, '\0');
        if (nLen) Read(&name[0], nLen);
        pClass = CRuntimeClass::FromName(name.c_str());
        if (!pClass || pClass->m_wSchema == 0xFFFF) Throw(CArchiveException::badClass);
        if (pClass->m_wSchema != wSchema) Throw(CArchiveException::badSchema);
        m_loadArray.push_back({pClass, nullptr});
    } else {
        DWORD dwTag;
        if (wTag == wBigObjectTag) {
            *this >> dwTag;
        } else {
            // Moves the class bit from bit 15 to bit 31, so both tag forms are checked alike:
            // 0x8003 becomes 0x80000003.
            dwTag = ((wTag & wClassTag) ? dwBigClassTag : 0) | (wTag & ~wClassTag);
        }
        if (!(dwTag & dwBigClassTag)) {
            // An object reference where a class was expected.
            *pObTag = dwTag;
            return nullptr;
        }
        DWORD index = dwTag & ~dwBigClassTag;
        // An index that names an object entry is refused too, as its pClass is null.
        if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].pClass)
            Throw(CArchiveException::badIndex);
        pClass = m_loadArray[index].pClass;
    }
    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested)) Throw(CArchiveException::badClass);
    return pClass;
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested) {
    DWORD obTag;
    CRuntimeClass* pClass = ReadClassOrTag(pClassRefRequested, &obTag);
    if (!pClass) Throw(CArchiveException::badIndex);
    return pClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    DWORD obTag;
    CRuntimeClass* pClass = ReadClassOrTag(pClassRefRequested, &obTag);
    if (!pClass) {
        if (obTag == 0) return nullptr;
        if (obTag >= m_loadArray.size() || !m_loadArray[obTag].pObject) Throw(CArchiveException::badIndex);
        // The pointer is the one an earlier read registered, so two owners can end up holding the
        // same object; it must be deleted only once.
        CObject* pOb = m_loadArray[obTag].pObject;
        if (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested)) Throw(CArchiveException::badClass);
        return pOb;
    }
    return CreateAndLoad(pClass);
}

CObject* CArchive::ReadObjectOf(std::initializer_list<const CRuntimeClass*> classes) {
    DWORD obTag;
    CRuntimeClass* pClass = ReadClassOrTag(nullptr, &obTag);
    if (!pClass) Throw(CArchiveException::badClass);
    // Compared by identity, so a class derived from a listed one is refused. The list covers this
    // object only, not those its Serialize reads.
    for (const CRuntimeClass* c : classes)
        if (c == pClass) return CreateAndLoad(pClass);
    Throw(CArchiveException::badClass);
}

CObject* CArchive::CreateAndLoad(CRuntimeClass* pClass) {
    CObject* pOb = pClass->CreateObject();
    if (!pOb) Throw(CArchiveException::badClass);
    size_t index = m_loadArray.size();
    // Registered before Serialize, so nested references back to it resolve, and at the index
    // WriteObject gave it.
    m_loadArray.push_back({nullptr, pOb});
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // Nothing keeps the half-loaded object: drop it and its index.
        m_loadArray[index].pObject = nullptr;
        delete pOb;
        throw;
    }
    return pOb;
}
