// The font defaults of the formula editor: one page, the formula fonts (half-width letters,
// full-width characters, half-width digits and their one size), with no Apply and no Help.
#pragma once

#include "gui/FontMathDefaultPage.h"

// In a namespace of its own: the sheet editor's font-default sheet has the same name, and one
// program (the exchange test) holds both.
namespace nessik {

class CFontDefaultSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CFontDefaultSheet)
public:
    enum { kCaption = 61446, kPageTemplate = 433 };
    static const UINT kFaceIds[3];

    CFontDefaultSheet(UINT nIDCaption = kCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    CFontMathDefaultPage m_MathPage;

    // The page's rows from the default-font table's formula groups, and back.
    void LoadDefaultFonts();
    void StoreDefaultFonts() const;
};

} // namespace nessik
