/*
 * Registers the group figure for serialization and defines its empty constructor.
 */
#include "figure_editor/objects/DrawObj.h"

IMPLEMENT_SERIAL(CDrawGroup, CDrawObj, 0)

CDrawGroup::CDrawGroup() {}
