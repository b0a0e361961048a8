/*
 * Sets layout records of nodes and lines to their starting state and works out line heights.
 */
#include "model/edit/EditLayout.h"

#include "model/edit/EditDrawRes.h"

#include <algorithm>
#include <cstring>

void InitLayoutInfo(EDIT_LAYOUT_INFO* info) {
    std::memset(info, 0, sizeof(*info));
}

void ResetLayoutInfo(EDIT_LAYOUT_INFO* info) {
    std::memset(info, 0, sizeof(*info));
    // The nonzero defaults must follow the memset, which would wipe them.
    info->bRelayout = 1;
    info->bCaretStop = 1;
    info->nPage = 1;
    EditDefaultTextFont(&info->lf, 0);
}

void InitLineInfo(EDIT_LINE_INFO* line) {
    InitLayoutInfo(&line->info);
    ResetLineInfo(line);
}

void ResetLineInfo(EDIT_LINE_INFO* line) {
    ResetLayoutInfo(&line->info);
    line->nFirst = -1;
    line->nLast = -1;
    line->nCount = 0;
    line->nNonBreakCount = 0;
    // Zeroes from nAscentOverAxis to the struct's end; a field declared earlier needs its own
    // reset.
    std::memset(reinterpret_cast<BYTE*>(line) + offsetof(EDIT_LINE_INFO, nAscentOverAxis), 0,
                sizeof(EDIT_LINE_INFO) - offsetof(EDIT_LINE_INFO, nAscentOverAxis));
}

LONG LineHeightOf(const EDIT_LINE_INFO* line) {
    // Ascent 10 + 3 against axis 6 + 9 gives 15.
    return std::max(line->info.nAscent + line->nDepthBelowBase, line->info.nAxis + line->nDepthBelowAxis);
}
