/*
 * Registers CDrawOleObj for MFC serialization with schema 0; adds no behaviour.
 */
#include "figure_editor/objects/DrawObj.h"

IMPLEMENT_SERIAL(CDrawOleObj, CDrawObj, 0)

CDrawOleObj::CDrawOleObj() {}
