// The 66 figure kinds. A drawing tool carries a shape code; a figure stores its group and its
// subkind (1-based within the group), and its drawing method as the 1-based position in the
// kind's method list. Each kind also has a main-menu command and a command in the in-place
// frame's group menus.
#pragma once
#include "platform/win/WinTypes.h"

constexpr int kShapeCodeCount = 66;

enum ShapeGroup {
    kGroupNone = 0,
    kGroupLines = 1,
    kGroupCurves = 2,
    kGroupMarks = 3,
    kGroupPolygons = 4,
    kGroupTangents = 5, // tangents and inscribed and circumscribed circles
    kGroupSolids = 6,
    kGroupFlowchart = 7,
    kGroupLattice = 8, // lattices and number lines
    kGroupScience = 9, // science signs and benzene rings
    kGroupGraph = 10,
    kGroupText = 11, // text and formula labels
};

struct ShapeKind {
    int code;
    int group;
    int subkind;
    const char16_t* name;
    UINT menuCommand;
    UINT inPlaceCommand;
    int methodCount;
    const char16_t* const* methods; // methodCount names, by m_nHowto - 1
};

// The kind of a shape code, null outside 1..66.
const ShapeKind* FindShapeKind(int code);
// 0 for a code of no kind.
int ShapeGroupOf(int code);
int ShapeSubkindOf(int code);
int ShapeMethodCount(int code);
UINT ShapeMenuCommand(int code);
UINT ShapeInPlaceCommand(int code);
// The name of drawing method howto (1-based) of a kind, null when it has none.
const char16_t* ShapeMethodName(int code, int howto);
