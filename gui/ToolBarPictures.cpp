#include "gui/ToolBarPictures.h"

#include "gui/CommandIcons.h"
#include "platform/gdi/FixedDevice.h"

#include <QPainter>

QImage ToolBarStripImage(const std::vector<UINT>& ids, int cx, int cy,
                         const std::vector<std::pair<UINT, UINT>>& swaps, QColor ground) {
    int count = 0;
    for (UINT id : ids)
        if (id) ++count;
    if (count == 0 || cx <= 0 || cy <= 0) return QImage();
    QImage strip(count * cx, cy, QImage::Format_ARGB32_Premultiplied);
    strip.fill(ground);
    QPainter p(&strip);
    int k = 0;
    for (UINT id : ids) {
        if (!id) continue;
        UINT shown = id;
        for (const auto& s : swaps)
            if (s.first == id) shown = s.second;
        const QImage picture = CommandIconImage(shown, cx, cy);
        if (!picture.isNull()) p.drawImage(k * cx, 0, picture);
        ++k;
    }
    p.end();
    return strip;
}

HBITMAP CreateToolBarStrip(const std::vector<UINT>& ids, int cx, int cy,
                           const std::vector<std::pair<UINT, UINT>>& swaps, QColor ground) {
    const QImage strip = ToolBarStripImage(ids, cx, cy, swaps, ground);
    return strip.isNull() ? nullptr : CreateBitmapFromImage(strip);
}
