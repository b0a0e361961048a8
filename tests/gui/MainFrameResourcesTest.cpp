// The main frame's resources as the window layer reads them: the menu with the commands this
// build removes, the accelerators, the toolbar button lists and the prompts of the buttons.
#include "tests/platform/afxwin/AfxTestUtil.h"
#include "tests/gui/BuildMenu.h"

#include <set>
#include <string>

namespace {

// Menu commands left out of the trimmed rendering only. The full rendering has to contain each of
// them, so an id listed here that the resource lacks fails the test instead of going unnoticed.
const std::set<UINT> kRemoved = {57640, 32885, 32921, 32935, 32976, 32977, 32978, 32979,
                                 32980, 32981, 32982, 32983, 383,   387,   32910};

// One line per item: "id text", "—" for a separator, "[text]" for a popup, nested by two spaces.
void Render(const std::vector<CMenuTemplateItem>& items, int depth, bool trimmed, std::string& out) {
    // Items are appended to out in resource order, and the recursion adds to the same string, so
    // the caller has to start with an empty one. With trimmed false nothing is skipped.
    for (const CMenuTemplateItem& it : items) {
        // Separators stay even when the commands around them go, so the expected text has to hold
        // them too. Popups are not matched by id, only by their text below.
        if (trimmed && !it.popup && !it.separator && kRemoved.count(it.id)) continue;
        // Skipping the popup also drops its whole subtree, because the recursion at the end of the
        // loop is not reached.
        if (trimmed && it.popup && it.text == QString::fromUtf8("訓点(&K)")) continue;
        out += std::string((size_t)depth * 2, ' ');
        if (it.separator)
            out += "—";
        else if (it.popup)
            out += "[" + it.text.toStdString() + "]";
        else
            out += std::to_string(it.id) + " " + it.text.toStdString();
        out += "\n";
        if (it.popup) Render(it.children, depth + 1, trimmed, out);
    }
}

TEST_F(AfxTest, TheMenuHoldsTheBuildsCommandsOnceTheRemovedOnesGo) {
    const CMenuTemplate* menu = AfxFindMenuTemplate(128);
    ASSERT_NE(menu, nullptr);
    std::string shown;
    Render(menu->items, 0, true, shown);
    EXPECT_EQ(shown, kBuildMenu);
    // Every removed command is in the resource, so that the build's edits are what takes it out.
    std::string full;
    Render(menu->items, 0, false, full);
    // The id is searched for between two spaces, the first from the indentation and the second
    // from the gap before the caption. That keeps 383 from matching inside a longer number, and it
    // means that a removed command has to sit inside a popup to be found.
    for (UINT id : kRemoved) EXPECT_NE(full.find(" " + std::to_string(id) + " "), std::string::npos) << id;

    const CMenuTemplate* formats = AfxFindMenuTemplate(456);
    ASSERT_NE(formats, nullptr);
    std::string popup;
    Render(formats->items, 0, false, popup);
    EXPECT_EQ(popup, "[他の形式で保存]\n  32996 HTML形式で保存(&G)...\n  33004 Word形式で保存...\n  461 "
                     "一太郎形式で保存...\n");
}

TEST_F(AfxTest, AcceleratorsAndToolbarsAreTheFramesOwn) {
    const CAcceleratorTemplate* acc = AfxFindAcceleratorTemplate(128);
    ASSERT_NE(acc, nullptr);
    struct Key {
        BYTE virt;
        WORD key, cmd;
    };
    // Letters are virtual keys here as well, so C includes FVIRTKEY; the virtual key code of a
    // letter equals its capital's character code. VK_F1 + 5 is F6.
    const BYTE V = FVIRTKEY, C = FVIRTKEY | FCONTROL;
    const Key keys[] = {{C, 'A', 32997},         {C, 'C', 57634},
                        {V | FALT, 'M', 252},    {C, 'N', 57600},
                        {C, 'O', 57601},         {C, 'P', 57607},
                        {C, 'S', 57603},         {C, 'V', 57637},
                        {V, VK_DELETE, 57632},   {V, VK_ESCAPE, 32768},
                        {V, VK_F1, 57670},       {V | FSHIFT, VK_F1, 57669},
                        {V, (VK_F1 + 5), 57680}, {V | FSHIFT, (VK_F1 + 5), 57681},
                        {C, 'X', 57635},         {C, 'Y', 57644},
                        {C, 'Z', 57643}};
    // This has to be a fatal check: the loop below indexes keys by the position of the resource's
    // entries and would run past the array if there were more of them. The order of the entries
    // counts too.
    ASSERT_EQ(acc->entries.size(), sizeof keys / sizeof keys[0]);
    for (size_t i = 0; i < acc->entries.size(); ++i) {
        EXPECT_EQ(acc->entries[i].fVirt, keys[i].virt) << i;
        EXPECT_EQ(acc->entries[i].key, keys[i].key) << i;
        EXPECT_EQ(acc->entries[i].cmd, keys[i].cmd) << i;
    }

    struct Bar {
        UINT id;
        int cx, cy;
        std::vector<UINT> buttons;
    };
    // A 0 in the button list is a separator. The templates are compared untrimmed: 57640 in bar
    // 128 and 383, 387 and 32935 in bar 130 are also in kRemoved, yet they are expected here.
    const Bar bars[] = {
        {128, 16, 15, {57600, 57601, 57603, 0,     33006, 0,     57607, 57609, 0,     57635,
                       57634, 57637, 0,     57643, 57644, 57640, 0,     32774, 32779, 57666}},
        {130, 16, 16, {32777, 32778, 0,     32787, 32788, 32789, 32855, 0,     32853,
                       32854, 32860, 32861, 0,     32858, 32859, 32790, 32862, 0,
                       377,   382,   378,   383,   387,   381,   0,     32970, 32935}},
        {303,
         16,
         16,
         {32884, 0, 32893, 32894, 0, 32895, 32896, 0, 32875, 32876, 32899, 0, 32880, 32991, 0, 32882, 32877}},
        {131,
         24,
         23,
         {252, 32839, 32999, 32835, 32838, 32840, 32841, 32998, 32842, 32843, 32844, 32845, 32846, 32847,
          32848}},
    };
    for (const Bar& b : bars) {
        const CToolBarTemplate* t = AfxFindToolBarTemplate(b.id);
        ASSERT_NE(t, nullptr) << b.id;
        EXPECT_EQ(t->cx, b.cx) << b.id;
        EXPECT_EQ(t->cy, b.cy) << b.id;
        EXPECT_EQ(t->buttons, b.buttons) << b.id;
        // Every button has its prompt: a status text and, after the line break, a tool tip.
        for (UINT id : b.buttons) {
            if (!id) continue;
            const std::string prompt = Utf8(AfxLoadString(id));
            const size_t nl = prompt.find('\n');
            ASSERT_NE(nl, std::string::npos) << id;
            // A break after position 0 means the status text is not empty, and a byte following
            // the break means the tool tip is not.
            EXPECT_GT(nl, 0u) << id;
            EXPECT_LT(nl + 1, prompt.size()) << id;
        }
    }
    EXPECT_EQ(Utf8(AfxLoadString(252)), "数式(Alt+M)\n数式");
    EXPECT_EQ(Utf8(AfxLoadString(32839)), "括弧\n括弧");
    EXPECT_EQ(Utf8(AfxLoadString(32818)), "Black");
    EXPECT_EQ(Utf8(AfxLoadString(32815)), "水色");
    EXPECT_EQ(Utf8(AfxLoadString(32953)), "二点差線");
    EXPECT_EQ(Utf8(AfxLoadString(59143)), "000ページ");
    for (UINT none : {249u, 391u, 393u, 431u, 432u}) EXPECT_TRUE(AfxLoadString(none).IsEmpty()) << none;
}

} // namespace
