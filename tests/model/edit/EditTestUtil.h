// Small helpers for the edit-node tests: archive bytes, a fixed-metrics device, trees.
#pragma once

#include "model/draw/Caret.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditContainer.h"
#include "model/edit/EditObject.h"
#include "tests/model/ModelTestUtil.h"
#include "platform/afx/Afx.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace edittest {

using modeltest::FixedDevice;
using modeltest::Store;
using modeltest::StoreObject;
using modeltest::UnitMapper;

// Loads a tagged object; archive failures reach the caller as CException*.
inline CObject* LoadObject(const std::vector<BYTE>& bytes) {
    std::vector<BYTE> copy(bytes);
    CMemFile file(copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    CObject* obj = ar.ReadObject(nullptr);
    ar.Close();
    return obj;
}

// Loads and reports whether the load failed with an archive or memory exception.
inline bool LoadFails(const std::vector<BYTE>& bytes) {
    try {
        std::unique_ptr<CObject> obj(LoadObject(bytes));
        return false;
    } catch (CException* e) {
        e->Delete();
        return true;
    }
}

inline int32_t ReadInt(const std::vector<BYTE>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// A container holding one character per unit of the text and a closing line break. A '\n'
// in the text becomes a line break.
inline CEditContainer* MakeLine(const char16_t* text, DWORD type = 0) {
    CEditContainer* c = type ? new CEditContainer(type) : new CEditContainer;
    for (const char16_t* p = text; *p; p++) {
        if (*p == u'\n')
            c->AppendChild(new CEditCR);
        else
            c->AppendChild(new CEditChar((WCHAR)*p));
    }
    c->AppendChild(new CEditCR);
    return c;
}

inline CEditNode* Child(CEditNode* n, int i) {
    return n->GetEditChild(i);
}

// Measures and places a container at (0, 0) for an available width.
inline void LayOut(CEditContainer* c, FixedDevice& dev, CEditMapper& m, int width, int spacing = 0) {
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    ctx.nAvailWidth = ctx.nFullWidth = width;
    ctx.nLineSpacing = spacing;
    c->Layout(&dev.dc, &m, &ctx);
    EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
    a.nLineSpacing = spacing;
    a.nPage = 1;
    c->Arrange(&a, m.m_bVertical);
}

// An item for object nodes: remembers what was asked of it.
class TestItem : public CEditObjectItem {
public:
    static int s_deleted;
    static int s_destroyed;
    CEditObject* m_pNode = nullptr;
    int m_nData = 0;
    bool m_bFailDelete = false;
    RECT m_drawn{};
    int m_nDraws = 0;
    ~TestItem() override { s_destroyed++; }
    void SetEditNode(CEditObject* p) override { m_pNode = p; }
    CEditObject* GetEditNode() override { return m_pNode; }
    void Delete() override {
        if (m_bFailDelete) AfxThrowArchiveException(CArchiveException::genericException);
        s_deleted++;
    }
    BOOL Draw(CDC*, const RECT* r) override {
        m_drawn = *r;
        m_nDraws++;
        return TRUE;
    }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_nData;
        else
            ar >> m_nData;
    }
};

} // namespace edittest
