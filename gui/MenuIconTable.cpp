/*
 * Keeps menu icons by command id in a fixed array searched from the front; a pair with id 0 and no
 * icon is free. Append and SetIcon hand icons over to the table, and Lookup only lends them.
 */
#include "gui/MenuIconTable.h"

#include "gui/CommandIcons.h"
#include "platform/afxwin/Icon.h"

#include <QImage>

CMenuIconTable::CMenuIconTable() {
    for (Pair& p : m_pairs) p = Pair{0, nullptr};
}

CMenuIconTable::~CMenuIconTable() {
    for (Pair& p : m_pairs)
        if (p.icon) DestroyIcon(p.icon);
}

BOOL CMenuIconTable::Append(int id, HICON icon) {
    if (id == 0 || !icon) return FALSE;
    for (Pair& p : m_pairs)
        if (p.id == 0 && !p.icon) {
            p = Pair{id, icon};
            return TRUE;
        }
    return FALSE;
}

HICON CMenuIconTable::Lookup(int id) const {
    for (const Pair& p : m_pairs)
        if (p.id == id && p.icon) return p.icon;
    return nullptr;
}

HICON CMenuIconTable::SetIcon(int id, HICON icon) {
    if (id == 0) return nullptr;
    for (Pair& p : m_pairs)
        if (p.id == id) {
            HICON old = p.icon;
            // A null icon leaves the id in place: Lookup then finds nothing, Append does not reuse
            // the pair, and GetCount still counts it.
            p.icon = icon;
            return old;
        }
    return nullptr;
}

int CMenuIconTable::GetCount() const {
    int n = 0;
    for (const Pair& p : m_pairs)
        if (p.id != 0) ++n;
    return n;
}

HICON CreateCommandIcon(UINT id, int cx, int cy) {
    const QImage image = CommandIconImage(id, cx, cy);
    return image.isNull() ? nullptr : QmCreateIcon(image);
}
