// The group figure: it owns its members; otherwise it is a plain figure that draws nothing.
#include "figure_editor/objects/DrawObj.h"

IMPLEMENT_SERIAL(CDrawGroup, CDrawObj, 0)

namespace {

// Marks a group until an archive says otherwise.
const int kGroupFigureGroup = 999;

} // namespace

CDrawGroup::CDrawGroup() {
    m_nGroup = kGroupFigureGroup;
}

CDrawGroup::~CDrawGroup() {
    while (!m_members.IsEmpty()) delete m_members.RemoveTail();
}
