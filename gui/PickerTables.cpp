/*
 * Holds the command ids of the pickers in menu order and answers questions about an id from them.
 * The id getters hand out pointers into these constant tables, which the caller must not free. The
 * finders return the position of an id, and that position then indexes a parallel table with the
 * colour, shading kind or line style. The order of the ids therefore fixes both the menu and the
 * meaning of each id, and parallel tables must change together.
 */
#include "gui/PickerTables.h"

#include "model/draw/GdiResourceSet.h"

namespace {

// Position i here and in kBackColorIds means g_StandardColors[i]: 32820 and 32802 are both at
// position 2 and share a colour.
const UINT kTextColorIds[kColorPickerCount] = {32818, 32819, 32820, 32821, 32822, 32823, 32824, 32825,
                                               32826, 32827, 32828, 32829, 32830, 32831, 32832, 32833};
const UINT kBackColorIds[kColorPickerCount] = {32800, 32801, 32802, 32803, 32804, 32805, 32806, 32807,
                                               32808, 32809, 32810, 32811, 32812, 32813, 32814, 32815};

const UINT kShadingIds[kShadingPickerCount] = {32864, 32865, 32866, 32867, 32868, 32869, 32863};
// Parallel to kShadingIds: 32864 is kind 4 and 32863, the last, is kind 0.
const int kShadingKinds[kShadingPickerCount] = {4, 5, 6, 3, 1, 2, 0};

// Menu order: styles 1 to 8, then none.
const int kLineStyles[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
// The ids do not simply ascend: 32942 comes before 32941, so 32942 is style 4 (dashed) and 32941
// is style 5 (dotted). kStrikeIds and kFrameIds have the same swap.
const UINT kUnderlineIds[9] = {32938, 32939, 32940, 32942, 32941, 32943, 32944, 32945, 32937};
const UINT kStrikeIds[9] = {32947, 32948, 32949, 32951, 32950, 32952, 32953, 32954, 32946};
const UINT kFrameIds[8] = {32956, 32957, 32958, 32960, 32959, 32961, 32962, 32955};
// The frame ids have no style 8, so their none stands at position 7 and they need a style table of
// their own.
const int kFrameStyles[8] = {1, 2, 3, 4, 5, 6, 7, 0};

const UINT kGroup0[] = {250, 251};
const UINT kGroup1[] = {159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169,
                        170, 171, 172, 173, 174, 175, 176, 177, 178, 179};
const UINT kGroup2[] = {180, 181, 182};
const UINT kGroup3[] = {184, 183};
const UINT kGroup4[] = {185, 186, 187};
const UINT kGroup5[] = {194, 195, 196, 191, 192, 193, 197, 198, 199, 200};
const UINT kGroup6[] = {201, 202, 203, 204, 205, 206, 207};
const UINT kGroup7[] = {208, 209, 210, 211, 212, 213};
const UINT kGroup8[] = {214, 215, 216, 217, 218};
const UINT kGroup9[] = {219, 220};
const UINT kGroup10[] = {221, 222, 223, 224, 225, 226, 227, 228};
const UINT kGroup11[] = {229, 230, 231, 232, 233, 234, 235, 236};
const UINT kGroup12[] = {237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249};
const UINT kGroup13[] = {431, 432};
const UINT kGroup14[] = {391, 392, 393};

struct Group {
    UINT command;
    const UINT* ids;
    int count;
};
// The count comes from sizeof, so the argument must be an array and not a pointer.
#define QM_GROUP(cmd, a)                                                                                     \
    { cmd, a, (int)(sizeof(a) / sizeof(a[0])) }
// The position in this table is the group number that callers pass.
const Group kGroups[kTemplateGroupCount] = {
    QM_GROUP(0, kGroup0),      QM_GROUP(32839, kGroup1),  QM_GROUP(32835, kGroup2),
    QM_GROUP(32838, kGroup3),  QM_GROUP(32840, kGroup4),  QM_GROUP(32841, kGroup5),
    QM_GROUP(32842, kGroup6),  QM_GROUP(32843, kGroup7),  QM_GROUP(32844, kGroup8),
    QM_GROUP(32845, kGroup9),  QM_GROUP(32846, kGroup10), QM_GROUP(32847, kGroup11),
    QM_GROUP(32848, kGroup12), QM_GROUP(32999, kGroup13), QM_GROUP(32998, kGroup14),
};
#undef QM_GROUP

int IndexIn(const UINT* ids, int count, UINT id) {
    for (int i = 0; i < count; ++i)
        if (ids[i] == id) return i;
    return -1;
}

// The position of the id in its line table and the style it draws.
int FindLine(UINT id, int* style) {
    // The position alone does not tell the table: 32938 and 32947 both give 0. The style is
    // written only on a match, so callers set it beforehand.
    const UINT* tables[] = {kUnderlineIds, kStrikeIds};
    for (const UINT* ids : tables) {
        int i = IndexIn(ids, 9, id);
        if (i >= 0) {
            *style = kLineStyles[i];
            return i;
        }
    }
    int i = IndexIn(kFrameIds, 8, id);
    if (i >= 0) *style = kFrameStyles[i];
    return i;
}

} // namespace

int GetColorPickerIds(int kind, const UINT** ids) {
    *ids = kind == kColorPickerBackground ? kBackColorIds : kTextColorIds;
    return kColorPickerCount;
}

int GetShadingPickerIds(const UINT** ids) {
    *ids = kShadingIds;
    return kShadingPickerCount;
}

int GetLinePickerIds(int kind, const UINT** ids) {
    switch (kind) {
    case kLinePickerStrike:
        *ids = kStrikeIds;
        return 9;
    case kLinePickerFrame:
        *ids = kFrameIds;
        return 8;
    // An unknown kind gets the underline ids as well.
    default:
        *ids = kUnderlineIds;
        return 9;
    }
}

int GetTemplateGroupIds(int group, const UINT** ids) {
    // BuildPickerMenu relies on the count of 0 to refuse such a group.
    if (group < 0 || group >= kTemplateGroupCount) {
        *ids = nullptr;
        return 0;
    }
    *ids = kGroups[group].ids;
    return kGroups[group].count;
}

int FindColorPickerId(UINT id) {
    int i = IndexIn(kTextColorIds, kColorPickerCount, id);
    return i >= 0 ? i : IndexIn(kBackColorIds, kColorPickerCount, id);
}

int FindShadingPickerId(UINT id) {
    return IndexIn(kShadingIds, kShadingPickerCount, id);
}

int FindLinePickerId(UINT id) {
    int style = 0;
    return FindLine(id, &style);
}

int FindTemplatePickerId(UINT id) {
    for (const Group& g : kGroups) {
        // The result is the position inside the group, without the group: 180 and 184 both give 0.
        int i = IndexIn(g.ids, g.count, id);
        if (i >= 0) return i;
    }
    return -1;
}

bool IsPickerCommand(UINT id) {
    // Position 0 is a hit, so the tests are against 0 and not for a nonzero value.
    return FindColorPickerId(id) >= 0 || FindShadingPickerId(id) >= 0 || FindLinePickerId(id) >= 0 ||
           FindTemplatePickerId(id) >= 0;
}

COLORREF GetPickerColor(UINT id, COLORREF fallback) {
    int i = FindColorPickerId(id);
    return i >= 0 ? g_StandardColors[i] : fallback;
}

int GetPickerShadingKind(UINT id) {
    int i = FindShadingPickerId(id);
    return i >= 0 ? kShadingKinds[i] : 0;
}

int GetPickerLineStyle(UINT id) {
    // Stays 0, the style for none, when no line table has the id.
    int style = 0;
    FindLine(id, &style);
    return style;
}

int TemplateGroupOfCommand(UINT command) {
    // Group 0 is stored with command 0, which would otherwise match it here.
    if (command == 0) return -1;
    for (int g = 0; g < kTemplateGroupCount; ++g)
        if (kGroups[g].command == command) return g;
    return -1;
}

UINT TemplateGroupCommand(int group) {
    return group >= 0 && group < kTemplateGroupCount ? kGroups[group].command : 0;
}
