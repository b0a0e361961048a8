#include "figure_editor/graphs/GraphRecords.h"

#include <cstring>

void InitGraphAxis(GraphAxis& axis) {
    axis.minx = -5;
    axis.maxx = 5;
    axis.miny = -5;
    axis.maxy = 5;
    axis.axisdisp = 1;
    axis.scaledisp = 1;
    axis.mainx = 3;
    axis.spanmainx = 1.0;
    axis.labelx = 2;
    axis.subx = 0;
    axis.spansubx = 0.0;
    axis.mainy = 3;
    axis.spanmainy = 1.0;
    axis.labely = 1;
    axis.suby = 0;
    axis.spansuby = 0.0;
    axis.pitch = 1.0;
    axis.griddisp = 1;
    axis.logpen.lopnStyle = 0;
    axis.logpen.lopnWidth = {1, 1};
    axis.logpen.lopnColor = 0;
    axis.arrowststyle = 0;
    axis.arrowstsize = 0;
    axis.arrowedstyle = 0;
    axis.arrowedsize = 0;
}

void InitGraphItem(GraphItem& item) {
    item.mode = kGraphUnused;
    item.grpdisp = 0;
    std::memset(item.defmin, ' ', sizeof item.defmin);
    std::memset(item.defmax, ' ', sizeof item.defmax);
    item.rgnlinetype = 0;
    item.accuracy = kGraphAccuracyAuto;
    item.outsidedisp = 1;
    std::memset(item.formula1, ' ', sizeof item.formula1);
    std::memset(item.formula2, ' ', sizeof item.formula2);
    std::memset(item.formuladst1, ' ', sizeof item.formuladst1);
    std::memset(item.formuladst2, ' ', sizeof item.formuladst2);
}

void InitGraphPaint(GraphPaint& paint) {
    paint.grppaint = kGraphPaintEnd;
    paint.posx = 0.0;
    paint.posy = 0.0;
    paint.logbrush.lbStyle = 0;
    paint.logbrush.lbColor = 0xFFFFFF;
    paint.logbrush.lbHatch = 0;
}
