// The icons that owner-drawn menus show beside their commands: 512 pairs of command id and
// icon, filled while the main frame is created. The table owns its icons.
#pragma once
#include "platform/afxwin/WinUser.h"

class CMenuIconTable {
public:
    enum { kSize = 512 };

    CMenuIconTable();
    ~CMenuIconTable(); // destroys every icon it holds
    CMenuIconTable(const CMenuIconTable&) = delete;
    CMenuIconTable& operator=(const CMenuIconTable&) = delete;

    // Takes the icon into the first empty pair; FALSE (and the icon is not taken) when the
    // table is full, the id is 0 or the icon null.
    BOOL Append(int id, HICON icon);
    // The icon of the first pair with that id and an icon; null when none.
    HICON Lookup(int id) const;
    // Replaces the icon of the first pair with that id and gives back the old one, which the
    // caller then owns; nothing is stored and null is returned for an id not in the table.
    HICON SetIcon(int id, HICON icon);
    int GetCount() const;

private:
    struct Pair {
        int id;
        HICON icon;
    };
    Pair m_pairs[kSize];
};

// A new icon of a command's picture (CommandIcons.h), or null when it has none; the caller owns it.
HICON CreateCommandIcon(UINT id, int cx = 16, int cy = 16);
