// Helpers shared by the model's tests: archive bytes of an object and a fixed-metrics device.
#pragma once

#include "model/draw/Mapper.h"
#include "platform/afx/Afx.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

#include <functional>
#include <vector>

namespace modeltest {

inline std::vector<BYTE> Store(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    ULONGLONG n = file.GetLength();
    std::vector<BYTE> bytes((size_t)n);
    file.SeekToBegin();
    if (n) file.Read(bytes.data(), (UINT)n);
    return bytes;
}

// Stores one object as the archive's object writer does (class tag first).
inline std::vector<BYTE> StoreObject(const CObject* obj) {
    return Store([&](CArchive& ar) { ar.WriteObject(obj); });
}

// A fixed-metrics device that records what is drawn, with a CDC over it.
struct FixedDevice {
    HDC hdc;
    CDC dc;
    FixedDevice() : hdc(CreateFixedMetricsDC(96)) {
        dc.m_hDC = hdc;
        dc.m_hAttribDC = hdc;
    }
    ~FixedDevice() {
        dc.m_hDC = nullptr;
        dc.m_hAttribDC = nullptr;
        DeleteDC(hdc);
    }
    const std::vector<GdiRecord>& Records() const { return GetDCRecords(hdc); }
    void Clear() { ClearDCRecords(hdc); }
    std::vector<GdiRecord> Of(GdiRecordKind kind) const {
        std::vector<GdiRecord> out;
        for (const GdiRecord& r : Records())
            if (r.kind == kind) out.push_back(r);
        return out;
    }
};

// One document unit to one device unit: recorded coordinates are document coordinates
// (turned a quarter in vertical writing).
inline CEditMapper UnitMapper(BOOL vertical = FALSE) {
    CEditMapper m;
    m.SetResolution(2540, 2540, 100);
    m.m_bVertical = vertical;
    return m;
}

} // namespace modeltest
