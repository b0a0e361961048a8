// The font dialog: a face, style, size, strike-out, underline and one of the 16 colours, opened
// from a LOGFONT and a colour. Runs through the UI services. Sizes are in tenths of a point.
#pragma once
#include "platform/afxwin/Dialog.h"

#include <vector>

#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_ENABLEHOOK 0x00000008
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_EFFECTS 0x00000100

struct CHOOSEFONTA {
    DWORD lStructSize;
    HWND hwndOwner;
    LOGFONTA* lpLogFont;
    INT iPointSize; // tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
};
typedef CHOOSEFONTA CHOOSEFONT;

class CFontDialog : public CDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LOGFONTA* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    CString GetFaceName() const { return m_lf.lfFaceName; }
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return (int)m_lf.lfWeight; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut != 0; }
    BOOL IsUnderline() const { return m_lf.lfUnderline != 0; }
    BOOL IsBold() const { return m_lf.lfWeight >= 700; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }
    void GetCurrentFont(LOGFONTA* lplf) const { *lplf = m_lf; }

    BOOL BeginModal(CWnd* pOwner) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CHOOSEFONTA m_cf;
    LOGFONTA m_lf;

    // The control ids of the dialog's form.
    enum {
        IDC_FD_FACE = 1136,
        IDC_FD_STYLE = 1137,
        IDC_FD_SIZE = 1138,
        IDC_FD_COLOR = 1139,
        IDC_FD_STRIKEOUT = 1040,
        IDC_FD_UNDERLINE = 1041,
        IDC_FD_SAMPLE = 1092,
        IDC_FD_EFFECTS = 1072,
        IDC_FD_COLOR_LABEL = 1091
    };

protected:
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnChange();
    DECLARE_MESSAGE_MAP()

private:
    // What the controls say now, as the dialog would hand it back; FALSE for a size that is no
    // number.
    BOOL ReadControls(LOGFONTA& lf, int& nPointSize, COLORREF& color);
    CFont m_sampleFont;
};

// The 16 colours the font dialog offers, in its order.
extern const COLORREF g_FontDialogColors[16];
