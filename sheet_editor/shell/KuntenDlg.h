// The kunten settings dialog "訓点設定": one kanbun block at a time, enlarged in its text control,
// its kana typed there and its brackets, punctuation and return marks picked from the mark
// combos. It runs modeless inside the sheet view's own loop, which reads its result code, commits
// the edited block into the sheet and moves it from character to character: the dialog itself
// never touches the sheet.
#pragma once
#include "gui/CharFaceCombo.h"
#include "gui/KuntenDialogSite.h"
#include "gui/KuntenTextCtrl.h"
#include "gui/SymbolPaletteDlg.h"
#include "platform/afxwin/Dialog.h"

#define WM_KUNTEN_LATE_INIT (WM_USER + 2) // posted to itself at initialisation

enum {
    IDD_KUNTEN = 354,
    IDC_KUNTEN_FRAME = 1195,         // the hidden frame the text control covers
    IDC_KUNTEN_FONT_SIZE = 1255,     // "フォントサイズ..."
    IDC_KUNTEN_PALETTE = 1261,       // "外字パレット"
    IDC_KUNTEN_OPEN = 1296,          // part 0, the opening bracket
    IDC_KUNTEN_NO_HYPHEN = 1203,     // "ハイフンなし"
    IDC_KUNTEN_HYPHEN = 1205,        // "ハイフンあり"
    IDC_KUNTEN_RETURN = 1297,        // part 5 without the hyphen
    IDC_KUNTEN_PUNCT = 1300,         // part 4
    IDC_KUNTEN_HYPHEN_RETURN = 1204, // part 5 after the hyphen
    IDC_KUNTEN_CLOSE = 1302,         // part 6, the closing bracket
    IDC_KUNTEN_HYPHEN_SIGN = 1206,
    IDC_KUNTEN_PREV = 1293,
    IDC_KUNTEN_NEXT = 1294,
    // The text control; not the template's OK id, which the "閉じる" button has.
    IDC_KUNTEN_TEXT = 1001,
};

class CKuntenDlg : public CDialog, public CKuntenDialogSite {
public:
    explicit CKuntenDlg(BOOL bPaletteShown = FALSE);
    ~CKuntenDlg() override;

    // The factory the sheet view's command makes its dialog with.
    static CKuntenDialogSite* Make(BOOL bPaletteShown);

    // --- CKuntenDialogSite ---
    BOOL CreateOver(CWnd* pParent) override;
    CWnd* GetDialogWindow() override { return this; }
    CKuntenTextCtrl* GetTextCtrl() override { return &m_Text; }
    CEditKan* SetKanbun(CEditKan* pNew) override;
    void SyncOptionCombos(BOOL bStore) override;
    int GetResultCode() const override { return m_nResult; }
    void SetResultCode(int nCode) override { m_nResult = nCode; }
    BOOL IsPaletteShown() const override { return m_bPaletteShown; }

    CSymbolPaletteDlg& GetPalette() { return m_Palette; }
    CCharFaceCombo& GetCombo(UINT nID);

    int m_nHyphen = 0; // the radio group: 0 "ハイフンなし", 1 "ハイフンあり"

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // "閉じる" and Cancel only set the result: the command's loop ends the dialog.
    void OnOK() override;
    void OnCancel() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnLateInit(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPaletteClosed(WPARAM wParam, LPARAM lParam);
    afx_msg void OnFontSize();
    afx_msg void OnPaletteButton();
    afx_msg void OnPrev();
    afx_msg void OnNext();
    afx_msg void OnHyphenChange();
    afx_msg void OnMarkChosen(UINT nID);
    afx_msg void OnTextChanged();
    DECLARE_MESSAGE_MAP()

private:
    // The combos of the hyphen value shown, the others hidden.
    void ShowModeControls();
    void ShowPalette(BOOL bShow);
    void SetPaletteCheck(BOOL bChecked);
    // The combo's part of the block.
    static int PartOfCombo(UINT nID);

    CKuntenTextCtrl m_Text;
    CSymbolPaletteDlg m_Palette;
    CCharFaceCombo m_OpenBox, m_ReturnBox, m_PunctBox, m_HyphenReturnBox, m_CloseBox;
    CFont m_HyphenFont;
    BOOL m_bPaletteShown;
    int m_nResult = KUNTEN_RESULT_NONE;
};
