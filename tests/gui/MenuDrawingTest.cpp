// The owner-drawn menus drawn item by item as the menu asks them: the four pickers and the icon
// menu in its states, each into a picture to look at; where the ink falls is checked.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "gui/CommandIconMenu.h"
#include "gui/PickerMenus.h"
#include "model/draw/GdiResourceSet.h"
#include "platform/gdi/FixedDevice.h"

#include <QImage>

#include <functional>
#include <string>

namespace {

// Measures and draws every item of a popup, one under the other, on the menu colour; the picture
// is written under `name` and returned.
QImage DrawPopup(CMenu& menu, const char* name, std::function<UINT(int)> state = nullptr) {
    const int count = menu.GetMenuItemCount();
    std::vector<MEASUREITEMSTRUCT> sizes((size_t)count);
    int width = 0, height = 0;
    for (int i = 0; i < count; ++i) {
        MEASUREITEMSTRUCT& m = sizes[(size_t)i];
        m = MEASUREITEMSTRUCT{ODT_MENU, 0, menu.GetMenuItemID(i), 0, 0, 0};
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        menu.GetMenuItemInfo((UINT)i, &info, TRUE);
        m.itemData = info.dwItemData;
        menu.MeasureItem(&m);
        width = std::max(width, (int)m.itemWidth);
        height += (int)m.itemHeight;
    }
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, std::max(width, 1), std::max(height, 1));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, GetSysColor(COLOR_MENU));
    dc.SetBkColor(GetSysColor(COLOR_MENU));
    int y = 0;
    for (int i = 0; i < count; ++i) {
        const MEASUREITEMSTRUCT& m = sizes[(size_t)i];
        DRAWITEMSTRUCT d{ODT_MENU,
                         0,
                         m.itemID,
                         ODA_DRAWENTIRE,
                         state ? state(i) : 0,
                         nullptr,
                         dc.GetSafeHdc(),
                         RECT{0, y, width, y + (int)m.itemHeight},
                         m.itemData};
        menu.DrawItem(&d);
        y += (int)m.itemHeight;
    }
    dc.SelectObject(pOld);
    QImage image = GetBitmapImage((HBITMAP)bitmap.GetSafeHandle())->copy();
    image.save(name);
    return image;
}

class MenuDrawingTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        CreateGdiResources();
    }
};

TEST_F(MenuDrawingTest, PickersShowTheirChoicesAsPictures) {
    CColorPickerMenu colors;
    ASSERT_TRUE(colors.Build(kColorPickerText));
    // The third item (the highlighted one) is raised.
    QImage image =
        DrawPopup(colors, "picker_text_colors.png", [](int i) { return i == 2 ? (UINT)ODS_SELECTED : 0u; });
    ASSERT_EQ(image.height(), 16 * 16);
    // Each swatch is filled with its colour, 2 pixels in from the item's left and top.
    const COLORREF red = CColorPickerMenu::GetColor(32823);
    EXPECT_EQ(QColor(image.pixel(8, 5 * 16 + 8)), QColor(GetRValue(red), GetGValue(red), GetBValue(red)));
    EXPECT_EQ(QColor(image.pixel(8, 0 * 16 + 8)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(image.pixel(0, 2 * 16 + 5)),
              QColor(QRgb(0xFFFFFF & GetSysColor(COLOR_BTNHIGHLIGHT)) | 0xFF000000));

    CColorPickerMenu backs;
    ASSERT_TRUE(backs.Build(kColorPickerBackground));
    DrawPopup(backs, "picker_background_colors.png");

    CShadingPickerMenu shading;
    ASSERT_TRUE(shading.Build());
    image = DrawPopup(shading, "picker_shading.png");
    ASSERT_EQ(image.height(), 7 * 16);
    // "なし" (the last) shows an empty item; the hatched ones have ink in their swatch.
    auto inked = [&](int item) {
        int n = 0;
        for (int y = item * 16 + 2; y < item * 16 + 14; ++y)
            for (int x = 2; x < 14; ++x)
                if (qGray(image.pixel(x, y)) < 100) ++n;
        return n;
    };
    EXPECT_GT(inked(0), 10);
    EXPECT_EQ(inked(6), 0);

    for (int kind : {kLinePickerUnderline, kLinePickerStrike, kLinePickerFrame}) {
        CLinePickerMenu lines;
        ASSERT_TRUE(lines.Build(kind));
        const std::string name = "picker_lines_" + std::to_string(kind) + ".png";
        image = DrawPopup(lines, name.c_str());
        EXPECT_EQ(image.height(), (kind == kLinePickerFrame ? 8 : 9) * 16);
        // The single line runs through the middle of the first item.
        EXPECT_LT(qGray(image.pixel(image.width() / 2, 8)), 100);
    }

    for (int group = 1; group < kTemplateGroupCount; ++group) {
        CTemplatePickerMenu templates;
        ASSERT_TRUE(templates.BuildPickerMenu(group));
        const std::string name = "picker_templates_" + std::to_string(group) + ".png";
        const UINT* ids = nullptr;
        const int n = GetTemplateGroupIds(group, &ids);
        image = DrawPopup(templates, name.c_str());
        EXPECT_EQ(image.height(), n * 24) << group;
    }
}

TEST_F(MenuDrawingTest, TheIconMenuShowsItsStates) {
    CMenuIconTable icons;
    CMenuCaptionTable captions;
    icons.Append(57600, CreateCommandIcon(57600));
    icons.Append(57634, CreateCommandIcon(57634));
    icons.Append(32787, CreateCommandIcon(32787));
    CCommandIconMenu menu(&icons, &captions);
    ASSERT_TRUE(menu.CreatePopupMenu());
    const struct {
        UINT id;
        const char16_t* text;
        UINT state;
    } items[] = {
        {57600, u"新規作成(&N)\tCtrl+N", 0},
        {57634, u"コピー(&C)\tCtrl+C", ODS_SELECTED},
        {0, nullptr, 0},
        {32787, u"太字", ODS_CHECKED},
        {33002, u"改行文字", ODS_CHECKED}, // no icon: the check mark
        {57600, u"新規作成(&N)\tCtrl+N", ODS_GRAYED},
        {57634, u"コピー(&C)\tCtrl+C", ODS_GRAYED | ODS_SELECTED},
        {32787, u"太字", ODS_CHECKED | ODS_SELECTED},
    };
    for (const auto& it : items) {
        if (!it.id)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING, it.id, CString(it.text));
    }
    CCommandIconMenu::MakeOwnerDrawn(&menu, &captions);
    EXPECT_EQ(captions.GetCount(), 4); // equal captions share one entry
    const QImage image = DrawPopup(menu, "icon_menu_states.png", [&](int i) { return items[i].state; });
    ASSERT_EQ(image.height(), 20 * 7 + menu.GetMenuHeight() / 2);
    // The highlighted item is in the highlight colour right of its icon cell.
    const COLORREF high = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(QColor(image.pixel(image.width() - 4, 20 + 10)),
              QColor(GetRValue(high), GetGValue(high), GetBValue(high)));
    // The checked item without an icon shows the check mark's ink in its cell.
    int ink = 0;
    const int top = 3 * 20 + menu.GetMenuHeight() / 2;
    for (int y = top + 2; y < top + 17; ++y)
        for (int x = 2; x < 17; ++x)
            if (qGray(image.pixel(x, y)) < 80) ++ink;
    EXPECT_GT(ink, 5);
}

} // namespace
