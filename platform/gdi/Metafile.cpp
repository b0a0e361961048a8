// Metafile contexts record every call in logical units; playing a metafile runs the calls on
// another context, whose own origins and extents place the picture.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"

#include <cstring>

namespace gdi {

bool Meta(DC* dc, int op, std::initializer_list<int> args, const POINT* pts, int n) {
    if (!dc->meta || dc->playing) return false;
    MetaCall c;
    c.op = op;
    c.a.assign(args.begin(), args.end());
    if (pts && n > 0) c.pts.assign(pts, pts + n);
    dc->meta->calls.push_back(std::move(c));
    return true;
}

MetaCall* MetaLast(DC* dc) {
    if (!dc->meta || dc->meta->calls.empty()) return nullptr;
    return &dc->meta->calls.back();
}

void MetaSelect(DC* dc, Object* o) {
    if (!dc->meta) return;
    MetaCall c;
    switch (o->type) {
    case OBJ_PEN:
        c.op = M_SelectPen, c.pen = static_cast<Pen*>(o)->lp;
        break;
    case OBJ_BRUSH: {
        auto* b = static_cast<Brush*>(o);
        c.op = M_SelectBrush, c.brush = b->lb, c.image = b->pattern, c.bitsPixel = b->monoPattern ? 1 : 32;
        break;
    }
    case OBJ_FONT: {
        auto* f = static_cast<Font*>(o);
        c.op = M_SelectFont, c.font = f->lf, c.faceA = f->faceA;
        break;
    }
    default:
        return;
    }
    dc->meta->calls.push_back(std::move(c));
}

static HDC NewMetaDC(bool enhanced) {
    auto* dc = new DC(enhanced ? OBJ_ENHMETADC : OBJ_METADC);
    dc->meta = new MetaFile(enhanced);
    dc->technology = DT_METAFILE;
    Register(dc);
    return reinterpret_cast<HDC>(dc);
}

static MetaFile* CloseMeta(HDC hdc, DWORD type) {
    DC* dc = AsDC(hdc);
    if (!dc || dc->type != type || !dc->meta) return nullptr;
    MetaFile* mf = dc->meta;
    dc->meta = nullptr;
    Register(mf);
    DeleteDC(hdc);
    return mf;
}

// Objects made while playing: selected into the target, deleted once replaced or at the end.
struct Player {
    HDC hdc;
    HGDIOBJ made[3] = {nullptr, nullptr, nullptr}; // pen, brush, font
    HGDIOBJ original[3] = {nullptr, nullptr, nullptr};
    void select(int slot, HGDIOBJ obj) {
        if (!obj) return;
        HGDIOBJ old = SelectObject(hdc, obj);
        if (!original[slot]) original[slot] = old;
        if (made[slot]) DeleteObject(made[slot]);
        made[slot] = obj;
    }
    ~Player() {
        for (int i = 0; i < 3; ++i)
            if (made[i]) {
                SelectObject(hdc, original[i]);
                DeleteObject(made[i]);
            }
    }
};

HBITMAP MakeImageBitmap(const QImage& img, int bitsPixel) {
    Bitmap* b = MakeBitmap(img.width(), img.height(), bitsPixel);
    if (!img.isNull()) b->image = img.convertToFormat(QImage::Format_RGB32);
    return reinterpret_cast<HBITMAP>(b);
}

static void Play(HDC hdc, const MetaFile* mf) {
    Player pl{hdc};
    const int base = SaveDC(hdc);
    for (const MetaCall& c : mf->calls) {
        const auto& a = c.a;
        auto arg = [&](size_t i) { return i < a.size() ? a[i] : 0; };
        switch (c.op) {
        case M_SetMapMode:
            SetMapMode(hdc, arg(0));
            break;
        case M_SetWindowOrg:
            SetWindowOrgEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_SetWindowExt:
            SetWindowExtEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_SetViewportOrg:
            SetViewportOrgEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_SetViewportExt:
            SetViewportExtEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_OffsetWindowOrg:
            OffsetWindowOrgEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_OffsetViewportOrg:
            OffsetViewportOrgEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_SaveDC:
            SaveDC(hdc);
            break;
        case M_RestoreDC:
            RestoreDC(hdc, arg(0));
            break;
        case M_SetTextColor:
            SetTextColor(hdc, (COLORREF)arg(0));
            break;
        case M_SetBkColor:
            SetBkColor(hdc, (COLORREF)arg(0));
            break;
        case M_SetBkMode:
            SetBkMode(hdc, arg(0));
            break;
        case M_SetTextAlign:
            SetTextAlign(hdc, (UINT)arg(0));
            break;
        case M_SetROP2:
            SetROP2(hdc, arg(0));
            break;
        case M_SetPolyFillMode:
            SetPolyFillMode(hdc, arg(0));
            break;
        case M_SetStretchMode:
            SetStretchBltMode(hdc, arg(0));
            break;
        case M_SetCharExtra:
            SetTextCharacterExtra(hdc, arg(0));
            break;
        case M_SetBrushOrg:
            SetBrushOrgEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_SelectPen:
            pl.select(0, CreatePenIndirect(&c.pen));
            break;
        case M_SelectBrush: {
            HBRUSH b = nullptr;
            if (c.brush.lbStyle == BS_PATTERN) {
                HBITMAP bm = MakeImageBitmap(c.image, c.bitsPixel);
                b = CreatePatternBrush(bm);
                DeleteObject(bm);
            } else if (c.brush.lbStyle == BS_NULL) {
                b = CreateSolidBrush(0);
                if (Brush* nb = As<Brush>(b, OBJ_BRUSH)) nb->lb.lbStyle = BS_NULL;
            } else {
                b = CreateBrushIndirect(&c.brush);
            }
            pl.select(1, b);
            break;
        }
        case M_SelectFont: {
            HFONT f = CreateFontIndirectW(&c.font);
            if (Font* ff = As<Font>(f, OBJ_FONT)) ff->faceA = c.faceA;
            pl.select(2, f);
            break;
        }
        case M_IntersectClip:
            IntersectClipRect(hdc, arg(0), arg(1), arg(2), arg(3));
            break;
        case M_ExcludeClip:
            ExcludeClipRect(hdc, arg(0), arg(1), arg(2), arg(3));
            break;
        case M_MoveTo:
            MoveToEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_LineTo:
            LineTo(hdc, arg(0), arg(1));
            break;
        case M_Polyline:
            Polyline(hdc, c.pts.data(), (int)c.pts.size());
            break;
        case M_PolyBezier:
            PolyBezier(hdc, c.pts.data(), (DWORD)c.pts.size());
            break;
        case M_Polygon:
            Polygon(hdc, c.pts.data(), (int)c.pts.size());
            break;
        case M_Rectangle:
            Rectangle(hdc, arg(0), arg(1), arg(2), arg(3));
            break;
        case M_RoundRect:
            RoundRect(hdc, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5));
            break;
        case M_Ellipse:
            Ellipse(hdc, arg(0), arg(1), arg(2), arg(3));
            break;
        case M_Arc:
            Arc(hdc, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7));
            break;
        case M_Pie:
            Pie(hdc, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7));
            break;
        case M_Chord:
            Chord(hdc, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7));
            break;
        case M_FillRect:
        case M_FrameRect: {
            HBRUSH b = nullptr;
            if (c.brush.lbStyle == BS_PATTERN) {
                HBITMAP bm = MakeImageBitmap(c.image, c.bitsPixel);
                b = CreatePatternBrush(bm);
                DeleteObject(bm);
            } else {
                b = CreateBrushIndirect(&c.brush);
            }
            RECT r{arg(0), arg(1), arg(2), arg(3)};
            if (b) {
                if (c.op == M_FillRect)
                    FillRect(hdc, &r, b);
                else
                    FrameRect(hdc, &r, b);
                DeleteObject(b);
            }
            break;
        }
        case M_InvertRect: {
            RECT r{arg(0), arg(1), arg(2), arg(3)};
            InvertRect(hdc, &r);
            break;
        }
        case M_PatBlt:
            PatBlt(hdc, arg(0), arg(1), arg(2), arg(3), (DWORD)arg(4));
            break;
        case M_SetPixel:
            SetPixel(hdc, arg(0), arg(1), (COLORREF)arg(2));
            break;
        case M_TextOut: {
            RECT r{};
            bool hasRect = arg(3) != 0;
            size_t at = 4;
            if (hasRect) r = RECT{arg(4), arg(5), arg(6), arg(7)}, at = 8;
            std::vector<INT> dx;
            if (a.size() > at) dx.assign(a.begin() + (long)at, a.end());
            if (dx.size() != c.text.size()) dx.clear();
            ExtTextOutW(hdc, arg(0), arg(1), (UINT)arg(2), hasRect ? &r : nullptr, c.text.data(),
                        (UINT)c.text.size(), dx.empty() ? nullptr : dx.data());
            break;
        }
        case M_Image: {
            if (c.image.isNull()) {
                PatBlt(hdc, arg(0), arg(1), arg(2), arg(3), (DWORD)arg(4));
                break;
            }
            HDC mem = CreateCompatibleDC(hdc);
            HBITMAP bm = MakeImageBitmap(c.image, c.bitsPixel);
            HGDIOBJ old = SelectObject(mem, bm);
            StretchBlt(hdc, arg(0), arg(1), arg(2), arg(3), mem, 0, 0, c.image.width(), c.image.height(),
                       (DWORD)arg(4));
            SelectObject(mem, old);
            DeleteObject(bm);
            DeleteDC(mem);
            break;
        }
        }
    }
    RestoreDC(hdc, base);
}

} // namespace gdi

using namespace gdi;

HDC CreateMetaFileA(LPCSTR) {
    return NewMetaDC(false);
}

HMETAFILE CloseMetaFile(HDC hdc) {
    return reinterpret_cast<HMETAFILE>(CloseMeta(hdc, OBJ_METADC));
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE h) {
    DC* dc = AsDC(hdc);
    MetaFile* mf = As<MetaFile>(h, OBJ_METAFILE);
    if (!dc || !mf) return FALSE;
    Play(hdc, mf);
    return TRUE;
}

BOOL DeleteMetaFile(HMETAFILE h) {
    MetaFile* mf = As<MetaFile>(h, OBJ_METAFILE);
    if (!mf) return FALSE;
    Release(mf);
    return TRUE;
}

HMETAFILE CopyMetaFileA(HMETAFILE h, LPCSTR) {
    MetaFile* mf = As<MetaFile>(h, OBJ_METAFILE);
    if (!mf) return nullptr;
    auto* copy = new MetaFile(false);
    copy->calls = mf->calls;
    Register(copy);
    return reinterpret_cast<HMETAFILE>(copy);
}

HDC CreateEnhMetaFileA(HDC, LPCSTR, const RECT* frame, LPCSTR) {
    HDC h = NewMetaDC(true);
    if (frame) AsDC(h)->meta->frame = *frame;
    return h;
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
    return reinterpret_cast<HENHMETAFILE>(CloseMeta(hdc, OBJ_ENHMETADC));
}

// The picture's logical space is its recorded window (or its frame) and lands on the rectangle.
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE h, const RECT* r) {
    DC* dc = AsDC(hdc);
    MetaFile* mf = As<MetaFile>(h, OBJ_ENHMETAFILE);
    if (!dc || !mf || !r) return FALSE;
    RECT f = mf->frame;
    if (f.right == f.left || f.bottom == f.top) f = *r;
    const int saved = SaveDC(hdc);
    POINT a = ToDevice(dc, POINT{r->left, r->top}), b = ToDevice(dc, POINT{r->right, r->bottom});
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrgEx(hdc, f.left, f.top, nullptr);
    SetWindowExtEx(hdc, f.right - f.left, f.bottom - f.top, nullptr);
    SetViewportOrgEx(hdc, a.x, a.y, nullptr);
    SetViewportExtEx(hdc, b.x - a.x ? b.x - a.x : 1, b.y - a.y ? b.y - a.y : 1, nullptr);
    Play(hdc, mf);
    RestoreDC(hdc, saved);
    return TRUE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE h) {
    MetaFile* mf = As<MetaFile>(h, OBJ_ENHMETAFILE);
    if (!mf) return FALSE;
    Release(mf);
    return TRUE;
}
