// Drawing shared by the text parts.
#pragma once

#include "model/draw/Mapper.h"
#include "platform/gdi/Gdi.h"

// A solid black half-point line between two device points.
void DrawHalfPointLine(CDC* pDC, CEditMapper* pMapper, POINT from, POINT to);
