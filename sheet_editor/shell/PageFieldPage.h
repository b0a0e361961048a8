// The third page of the page setup: the pattern of separate answer sheets, with buttons that
// open the answer display and the name fields and reset the answer fields' sizes.
#pragma once

#include "platform/afxwin/PropertySheet.h"
#include "platform/gdi/GdiObject.h"

// What the page asks of the document while the sheet is open.
class CPageFieldDocument {
public:
    virtual ~CPageFieldDocument() = default;
    virtual void EditAnswerDisplay(CWnd* pParent) = 0;
    virtual void EditNameField(CWnd* pParent) = 0;
    virtual void ResetFieldSizes() = 0;
};

// The three calls forwarded to a document that has them (the print document), without making it
// derive from the interface.
template <class TDoc> class CPageFieldDocumentOf : public CPageFieldDocument {
public:
    explicit CPageFieldDocumentOf(TDoc* pDoc) : m_pDoc(pDoc) {}
    void EditAnswerDisplay(CWnd* pParent) override { m_pDoc->EditAnswerDisplay(pParent); }
    void EditNameField(CWnd* pParent) override { m_pDoc->EditNameField(pParent); }
    void ResetFieldSizes() override { m_pDoc->ResetFieldSizes(); }

private:
    TDoc* m_pDoc;
};

class CPageFieldPage : public CPropertyPage {
    DECLARE_DYNAMIC(CPageFieldPage)
public:
    enum { IDD = 319 };
    CPageFieldPage();

    CPageFieldDocument* m_pDoc = nullptr; // may be null: the buttons then do nothing
    int m_nVertical = 0;
    int m_nPattern = 0; // 0 none, patterns 1 to 3

    BOOL OnInitDialog() override;

    // The picture of a pattern, across or down; 0 outside 0..3.
    static UINT PatternBitmap(int pattern, int vertical);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPatternChange();
    afx_msg void OnAnswerDisplay();
    afx_msg void OnNameField();
    afx_msg void OnResetFieldSizes();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPattern(int pattern);
    CBitmap m_Picture;
};
