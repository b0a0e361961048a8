// Small builders for the sheet tests: characters of a known size on the fixed-metrics device
// (in its default mapping one unit is one pixel, so a character of height h is h wide and h tall,
// with ascent 4h/5), paragraphs of text, and a device context that measures with those metrics.
#pragma once

#include "model/draw/Mapper.h"
#include "model/edit/EditChar.h"
#include "model/sheet/EditSentence.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

#include <memory>

// A fixed-metrics device wrapped for the model.
struct FixedDC {
    HDC hdc;
    CDC dc;
    CEditMapper mapper;
    FixedDC() : hdc(CreateFixedMetricsDC()) {
        dc.Attach(hdc);
        dc.m_hAttribDC = hdc;
    }
    ~FixedDC() {
        dc.Detach();
        DeleteDC(hdc);
    }
};

inline CEditChar* MakeChar(const char16_t* text, int height = 100) {
    CEditChar* c = new CEditChar(CStringW(text));
    c->m_Layout.lf.lfHeight = -height;
    c->m_Layout.lf.lfWidth = 0;
    return c;
}

inline CEditCR* MakeCR(int height = 100, int alignment = 0) {
    CEditCR* c = new CEditCR;
    c->m_Layout.lf.lfHeight = -height;
    c->m_LineFormat.m_align = alignment;
    return c;
}

// Appends one character per code unit of the text, then a closing line break.
inline void FillText(CEditNode* parent, const char16_t* text, int height = 100, int alignment = 0) {
    for (const char16_t* p = text; *p; ++p) {
        const char16_t unit[2] = {*p, 0};
        parent->AppendChild(MakeChar(unit, height));
    }
    parent->AppendChild(MakeCR(height, alignment));
}

// Lays a paragraph out alone with the given width and column height, then arranges box 0 at
// (0, 0).
inline void LayoutAlone(FixedDC& d, CEditSentence* s, int width, int columnHeight = 100000, int y = 0) {
    EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
    c.nAvailWidth = c.nFullWidth = width;
    c.nAvailHeight = c.nColumnHeight = columnHeight;
    c.y = y;
    s->Layout(&d.dc, &d.mapper, &c);
    for (int b = 0; b < s->GetBoxCount(); ++b) {
        EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
        a.x = 0;
        a.y = b * 100000;
        a.nBox = b;
        a.nPage = 1;
        s->Arrange(&a, 0);
    }
}
