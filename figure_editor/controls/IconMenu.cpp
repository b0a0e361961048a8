/*
 * Turns ordinary popup items into owner-drawn ones and then measures and paints them. PrepareMenu
 * stores each caption in a table and puts its index in the item's data; MeasureItem and DrawItem
 * get the caption back through that index. The picture is found in two steps, from caption to
 * command and from command to image index, so a toolbar has to be loaded before pictures appear.
 * DrawIconBox does the icon work for both menu classes.
 */
#include "figure_editor/controls/IconMenu.h"

#include "gui/controls/MenuItemDrawing.h"
#include "platform/afxwin/Resources.h"

#include <QImage>

namespace {

constexpr int kCheckIcon = 140;
constexpr int kGapAfterBox = 1;
constexpr int kTextIndent = 5;
constexpr int kRightMargin = 15;
constexpr int kCaptionMax = 1024;
constexpr int kMathBox = 24;
constexpr int kAcceleratorGap = 16;

struct CaptionCommand {
    const char16_t* caption;
    UINT command;
};

// Captions of submenus, each with the command whose picture it borrows. The whole caption has to
// match, so a changed menu text must be changed here as well.
const CaptionCommand kGroupCaptions[] = {
    {u"直線ツール", 32796},   {u"曲線ツール", 32797},         {u"点･印ツール", 32800},
    {u"多角形ツール", 32798}, {u"接線･内接円ツール", 32801},   {u"立体ツール", 32799},
    {u"フローチャートツール", 32802}, {u"方眼ツール", 32803}, {u"理科ツール", 32804},
    {u"グラフツール", 32805}, {u"文字ツール", 32806},
};

const CaptionCommand kFamilyCaptions[] = {
    {u"括弧", 45025},   {u"分数", 45047},   {u"根号", 45072}, {u"割り算", 45022},
    {u"上付・下付", 45078}, {u"装飾", 45013}, {u"合計", 45083}, {u"積分", 45049},
    {u"極限", 45211},   {u"三角関数", 45212}, {u"行列", 45056}, {u"矢印", 45214},
};

// Compares the captions one by one and gives back the item's own ID when none matches.
template <size_t N> UINT Lookup(const CaptionCommand (&table)[N], UINT nID, const CString& caption) {
    for (const CaptionCommand& e : table)
        if (caption == CString(e.caption)) return e.command;
    return nID;
}

} // namespace

// A box side of 0 asks the other constructor to work it out from the menu font.
CIconMenu::CIconMenu() : CIconMenu(16, 15, 0) {}

// The box side follows the font: a height of -12 gives 12 + 8 = 20 for the menu and 22 for the
// box. When the font gives no height, the default of 19 stays and the box is 21.
CIconMenu::CIconMenu(int cxIcon, int cyIcon, int nBox) : m_cxIcon(cxIcon), m_cyIcon(cyIcon), m_nBox(nBox) {
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_menuFont, &m_menuFont);
    const int fontHeight = m_menuFont.lfHeight < 0 ? -m_menuFont.lfHeight : m_menuFont.lfHeight;
    if (fontHeight > 0) m_nMenuHeight = fontHeight + 8;
    if (m_nBox == 0) m_nBox = m_nMenuHeight + 2;
    m_hCheck = ::LoadIcon(nullptr, MAKEINTRESOURCE(kCheckIcon));
}

CIconMenu::~CIconMenu() {
    if (m_hCheck) ::DestroyIcon(m_hCheck);
}

// Both resources are checked before a member changes, which is what leaves the old pictures in
// place on failure.
BOOL CIconMenu::LoadToolBar(UINT nIDResource) {
    const CToolBarTemplate* tmpl = AfxFindToolBarTemplate(nIDResource);
    if (!tmpl || AfxLoadBitmapImage(nIDResource).isNull()) return FALSE;
    m_nResource = nIDResource;
    int image = 0;
    // An ID of 0 is a separator and has no picture, so it does not move the image index on. For
    // buttons 10, 0, 11 the indices are 0 for 10 and 1 for 11.
    for (UINT id : tmpl->buttons)
        if (id != 0) m_commands.emplace(id, image++);
    ReloadImages();
    return TRUE;
}

void CIconMenu::ReloadImages() {
    if (!m_nResource) return;
    // The pictures keep their transparent background: the menu's colours show through it.
    const QImage strip = AfxLoadBitmapImage(m_nResource);
    // Tested before the old list is deleted, so a bitmap that cannot be loaded leaves the present
    // pictures in use.
    if (strip.isNull()) return;
    m_images.DeleteImageList();
    m_images.Create(m_cxIcon, m_cyIcon, ILC_COLOR32 | ILC_MASK, 1, 1);
    // Takes whole pictures only: a strip 50 wide with icons of 16 gives three, at 0, 16 and 32,
    // and the last 2 pixels are ignored.
    for (int x = 0; x + m_cxIcon <= strip.width(); x += m_cxIcon) {
        // The image list keeps its own copy, so each icon is destroyed as soon as it has been
        // added.
        HICON icon = QmCreateIcon(strip.copy(x, 0, m_cxIcon, m_cyIcon));
        m_images.Add(icon);
        ::DestroyIcon(icon);
    }
}

int CIconMenu::ImageOf(UINT nID) const {
    auto it = m_commands.find(nID);
    return it == m_commands.end() ? -1 : it->second;
}

CString CIconMenu::CaptionAt(ULONG_PTR nIndex) const {
    return nIndex < m_captions.size() ? m_captions[nIndex] : CString();
}

UINT CIconMenu::CommandForCaption(UINT nID, const CString& caption) const {
    return Lookup(kGroupCaptions, nID, caption);
}

// Items with the same caption share one table entry. Items without a caption, such as separators,
// are skipped and stay as they were.
void CIconMenu::PrepareMenu(CMenu* pPopup) {
    if (!pPopup) return;
    for (int i = 0; i < pPopup->GetMenuItemCount(); ++i) {
        CString caption;
        pPopup->GetMenuString(i, caption, MF_BYPOSITION);
        if (caption.GetLength() > kCaptionMax) caption = caption.Left(kCaptionMax);
        if (caption.IsEmpty()) continue;
        size_t index = 0;
        while (index < m_captions.size() && m_captions[index] != caption) ++index;
        if (index == m_captions.size()) m_captions.push_back(caption);
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        // Reads the present type first, so that the owner-draw flag is added to the item's other
        // type flags instead of replacing them.
        pPopup->GetMenuItemInfo(i, &info, TRUE);
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        info.fType |= MFT_OWNERDRAW;
        info.dwItemData = index;
        pPopup->SetMenuItemInfo(i, &info, TRUE);
    }
}

// Adds up the box, the text and the margins: a box of 22, a label of 60 and an accelerator of 30
// give 22 + 60 + 16 + 30 + 5 + 15 = 148. An item without a caption leaves the structure untouched.
void CIconMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    const CString caption = CaptionAt(lpMIS->itemData);
    if (caption.IsEmpty()) return;
    // The main window's context when there is one; a screen-compatible one otherwise.
    CWnd* main = AfxGetMainWnd();
    CClientDC windowDC(main && main->GetSafeHwnd() ? main : nullptr);
    CDC memoryDC;
    CDC* dc = &windowDC;
    if (!main || !main->GetSafeHwnd()) {
        memoryDC.CreateCompatibleDC(nullptr);
        dc = &memoryDC;
    }
    CFont font;
    font.CreateFontIndirect(&m_menuFont);
    CFont* old = dc->SelectObject(&font);
    // The accelerator stands apart from the label, right-aligned: both parts and a gap.
    const int tab = caption.Find('\t');
    LONG width = MeasureMenuCaption(dc, tab > 0 ? caption.Left(tab) : caption).cx;
    if (tab > 0) width += kAcceleratorGap + MeasureMenuCaption(dc, caption.Mid(tab + 1)).cx;
    // The old font goes back before the local one is destroyed, since a font must not be deleted
    // while a context holds it.
    dc->SelectObject(old);
    lpMIS->itemWidth = (UINT)(m_nBox + width + kTextIndent + kRightMargin);
    lpMIS->itemHeight = (UINT)m_nBox;
}

BOOL CIconMenu::DrawIconBox(CDC* pDC, const CRect& box, const CPoint& at, UINT nCommand, UINT nState,
                            BOOL bAlwaysDither) {
    const bool greyed = (nState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const bool selected = (nState & ODS_SELECTED) != 0, checked = (nState & ODS_CHECKED) != 0;
    const int image = ImageOf(nCommand);
    // ExtractIcon makes a new icon that has to be destroyed below, while the check icon belongs to
    // the menu object; own keeps the two apart.
    HICON icon = image >= 0 ? m_images.ExtractIcon(image) : nullptr;
    const bool own = icon != nullptr;
    // The check icon stands in only for a checked command that has no picture.
    if (!icon && checked) icon = m_hCheck;
    // Only a checked item gets a background here. It is dithered, except under the selection when
    // the caller has not asked for dither throughout.
    if (checked) {
        if (selected && !bAlwaysDither)
            pDC->FillSolidRect(&box, GetSysColor(COLOR_MENU));
        else
            Dither(pDC, box);
    }
    if (icon) {
        // A greyed item is drawn from a separate disabled icon, destroyed after use; if none could
        // be made, the normal icon is drawn.
        HICON drawn = greyed ? DisabledIcon(icon) : icon;
        ::DrawIconEx(pDC->GetSafeHdc(), at.x, at.y, drawn ? drawn : icon, m_cxIcon, m_cyIcon, 0, nullptr, DI_NORMAL);
        if (drawn && drawn != icon) ::DestroyIcon(drawn);
        // Checked goes before selected, so a checked item stays sunken under the pointer. The last
        // case draws the frame in the menu colour, which wipes out a raised frame left by an
        // earlier selection.
        if (checked)
            Sunken(pDC, box);
        else if (selected && !greyed)
            Raised(pDC, box);
        else
            pDC->Draw3dRect(&box, GetSysColor(COLOR_MENU), GetSysColor(COLOR_MENU));
    }
    if (own) ::DestroyIcon(icon);
    return icon != nullptr;
}

// Paints the icon box first, then the row's background beside it, then the caption. The context's
// text colour, background colour and mode are saved at the start and put back at the end.
void CIconMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    if (!pDC) return;
    const CRect item(lpDIS->rcItem);
    const CString caption = CaptionAt(lpDIS->itemData);
    const UINT command = CommandForCaption(lpDIS->itemID, caption);
    const UINT state = lpDIS->itemState;
    const bool greyed = (state & (ODS_GRAYED | ODS_DISABLED)) != 0, selected = (state & ODS_SELECTED) != 0;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldText = pDC->GetTextColor(), oldBk = pDC->GetBkColor();

    const CRect box(item.left, item.top, item.left + m_nBox, item.top + m_nBox);
    // Centres the icon, with an odd spare pixel going above it: a box of 22 and an icon of 16 x 15
    // give offsets of 3 across and 4 down.
    const CPoint at(item.left + (m_nBox - m_cxIcon) / 2, item.top + (m_nBox - m_cyIcon + 1) / 2);
    const BOOL drewIcon = DrawIconBox(pDC, box, at, command, state, FALSE);

    COLORREF text, back;
    if (greyed && selected) {
        back = GetSysColor(COLOR_HIGHLIGHT);
        // In colour schemes where grey text equals the highlight colour the caption would vanish,
        // so the menu colour is used instead.
        text = GetSysColor(COLOR_GRAYTEXT) == back ? GetSysColor(COLOR_MENU) : GetSysColor(COLOR_GRAYTEXT);
    } else if (greyed) {
        text = GetSysColor(COLOR_GRAYTEXT), back = GetSysColor(COLOR_MENU);
    } else if (selected) {
        text = GetSysColor(COLOR_HIGHLIGHTTEXT), back = GetSysColor(COLOR_HIGHLIGHT);
    } else {
        text = GetSysColor(COLOR_MENUTEXT), back = GetSysColor(COLOR_MENU);
    }
    CRect fill(item);
    // The fill comes after the icon, so it has to start to the right of the box or it would paint
    // over the picture. Without an icon it covers the whole row.
    if (drewIcon) fill.left = item.left + m_nBox + kGapAfterBox;
    pDC->FillSolidRect(&fill, back);

    CFont font;
    font.CreateFontIndirect(&m_menuFont);
    CFont* oldFont = pDC->SelectObject(&font);
    const CRect textRect(item.left + m_nBox + kTextIndent, item.top, item.right - kRightMargin, item.bottom);
    const int tab = caption.Find('\t');
    const CString left = tab > 0 ? caption.Left(tab) : caption, right = tab > 0 ? caption.Mid(tab + 1) : CString();
    // Both parts are drawn in the same rectangle, the label from the left and the accelerator
    // against the right edge.
    auto drawCaption = [&](const CRect& r) {
        DrawMenuCaption(pDC, left, r, FALSE);
        if (!right.IsEmpty()) DrawMenuCaption(pDC, right, r, TRUE);
    };
    // The embossed look of a greyed item: a light copy one pixel down and to the right first, then
    // the grey text over it. On the highlight colour the light copy is left out.
    if (greyed && !selected) {
        pDC->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        CRect embossed(textRect);
        embossed.OffsetRect(1, 1);
        drawCaption(embossed);
    }
    pDC->SetTextColor(text);
    drawCaption(textRect);
    pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBk);
    pDC->SetBkMode(oldMode);
}

// The box side is given here, so unlike the base menu these items do not grow with the menu font.
CMathIconMenu::CMathIconMenu() : CIconMenu(24, 23, kMathBox) {}

// Uses the table of formula families in place of the tool groups; the base class's drawing code
// reaches it through the virtual call.
UINT CMathIconMenu::CommandForCaption(UINT nID, const CString& caption) const {
    return Lookup(kFamilyCaptions, nID, caption);
}

// The system's menus add a check-mark column to the half box; the layer's add nothing, so the
// item asks for the whole box.
void CMathIconMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    lpMIS->itemWidth = kMathBox;
    lpMIS->itemHeight = kMathBox;
}

// Draws the picture and nothing else, so the result of DrawIconBox is not needed. The caption
// serves only to find the command.
void CMathIconMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    if (!pDC) return;
    const CRect item(lpDIS->rcItem);
    const UINT command = CommandForCaption(lpDIS->itemID, CaptionAt(lpDIS->itemData));
    const CRect box(item.left, item.top, item.left + kMathBox, item.top + kMathBox);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // The TRUE keeps the dithered background of a checked item even while it is selected.
    DrawIconBox(pDC, box, CPoint(item.left + 1, item.top + 1), command, lpDIS->itemState, TRUE);
    pDC->SetBkMode(oldMode);
}
