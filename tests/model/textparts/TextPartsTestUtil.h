// Helpers for the tests of kanbun blocks, furigana, answers, underlines, frames and pictures.
#pragma once

#include "model/draw/Caret.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditContainer.h"
#include "platform/afx/Afx.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"
#include "tests/model/ModelTestUtil.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace textparts {

using modeltest::FixedDevice;
using modeltest::StoreObject;
using modeltest::UnitMapper;

// Loads a tagged object; null when the load failed with an archive or memory exception.
inline CObject* LoadObject(const std::vector<BYTE>& bytes) {
    std::vector<BYTE> copy(bytes);
    CMemFile file(copy.data(), (UINT)copy.size());
    try {
        CArchive ar(&file, CArchive::load);
        CObject* obj = ar.ReadObject(nullptr);
        ar.Close();
        return obj;
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}

inline EDIT_LAYOUT_CONTEXT LayoutContext(int width) {
    EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
    c.nAvailWidth = c.nFullWidth = width;
    c.nAvailHeight = 100000;
    return c;
}

// Measures a node and places it at (x, y) in a line of the given ascent and axis.
inline void Place(CEditNode* n, FixedDevice& dev, CEditMapper& m, int x = 0, int y = 0, int lineAscent = -1,
                  int lineAxis = -1) {
    EDIT_LAYOUT_CONTEXT ctx = LayoutContext(100000);
    n->Layout(&dev.dc, &m, &ctx);
    EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
    a.x = x;
    a.y = y;
    a.nPage = 1;
    a.nLineAscent = lineAscent < 0 ? n->m_Layout.nAscent : lineAscent;
    a.nLineAxis = lineAxis < 0 ? n->m_Layout.nAxis : lineAxis;
    n->Arrange(&a, m.m_bVertical);
}

inline void DrawNode(CEditNode* n, FixedDevice& dev, CEditMapper& m) {
    EDIT_LAYOUT_CONTEXT d = ZeroLayoutContext();
    n->Draw(&dev.dc, &m, &d);
}

// Characters of the text, then a closing line break, appended to a container.
template <class Char = CEditChar, class Break = CEditCR>
inline void Fill(CEditContainer* c, const char16_t* text) {
    for (const char16_t* p = text; *p; p++) c->AppendChild(new Char((WCHAR)*p));
    c->AppendChild(new Break);
}

inline const RECT& Frame(CEditNode* n) {
    return n->m_Layout.rcNode;
}

} // namespace textparts
