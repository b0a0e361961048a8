// Figure documents as containers and files hand them over: read, written, read again and
// written again. Whatever a text holds, the figures read keep their vertex counts inside their
// arrays, and the second writing is the first one's bytes.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afx/MemFile.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Load(CGorvanDoc& doc, std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
    ar.Close();
}

std::vector<BYTE> Store(CGorvanDoc& doc) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
    ar.Close();
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

void CheckVertices(CGorvanDoc& doc) {
    CObList* list = doc.GetFigureList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const CDrawObj* p = static_cast<const CDrawObj*>(list->GetNext(pos));
        if (p->m_nPoints > p->m_nAllocPoints || p->m_nPoints < 0 || (p->m_nAllocPoints > 0 && !p->m_points)) {
            std::fprintf(stderr, "a figure's vertex count outgrows its array\n");
            std::abort();
        }
    }
}

} // namespace

QM_FUZZ_TARGET(figure_xml) {
    qmfuzz::Init();
    CGorvanDoc first;
    first.SetParseErrorSink([](const CString&) {});
    Load(first, std::vector<BYTE>(data, data + size));
    CheckVertices(first);
    const std::vector<BYTE> written = Store(first);
    CGorvanDoc second;
    second.SetParseErrorSink([](const CString&) {});
    Load(second, written);
    CheckVertices(second);
    if (second.LastLoadFailed() || Store(second) != written) {
        std::fprintf(stderr, "a figure document written again gives other bytes\n");
        std::abort();
    }
    return 0;
}
