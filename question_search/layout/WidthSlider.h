// The width sliders of the "配置" page: how much of the line the question part of a big question
// takes beside its answer field, in steps of 10 %. A row is a caption, a check box (is a width
// set at all), a track bar and the labels "問題" and "解答欄" split where the thumb stands; the
// one-setting row serves all big questions at once, the slider grid scrolls one row per big
// question.
#pragma once
#include "platform/afxwin/Button.h"
#include "platform/afxwin/SliderCtrl.h"
#include "platform/afxwin/Static.h"
#include "question_search/layout/ScrollHelper.h"

#include <cstdint>
#include <memory>
#include <vector>

// What a row shows and gives back.
struct WidthSliderItem {
    int32_t nBig;
    BYTE bSet;      // the big question has a split percentage
    int32_t nValue; // 0 to 100
};
static_assert(sizeof(WidthSliderItem) == 12, "int, byte and int as the page passes them");

// Positions are tenths of the value.
class CWidthSlider : public CSliderCtrl {
    DECLARE_DYNAMIC(CWidthSlider)
public:
    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, int nMin, int nMax, int nValue);
    int GetValue() const { return GetPos() * 10; }
    // The pixel distance between the first and the middle tick mark, measured at creation.
    int GetTickDistance() const { return m_nTickDistance; }
    // Client x of the first and the last tick mark.
    int GetSpanStart() const { return m_nSpanStart; }
    int GetSpanEnd() const { return m_nSpanEnd; }

private:
    int m_nTickDistance = 0;
    int m_nSpanStart = 0, m_nSpanEnd = 0;
};

// A bordered, centred label on white; side 1: its right edge follows the slider, 0: its left.
class CWidthLabel : public CStatic {
    DECLARE_DYNAMIC(CWidthLabel)
public:
    explicit CWidthLabel(int nSide = 1) : m_nSide(nSide) {}
    BOOL Create(const CString& text, const RECT& rect, CWnd* pParent, BOOL bEnabled = TRUE);
    int GetSide() const { return m_nSide; }
    // Moves the following edge by dx pixels.
    void MoveEdge(int dx);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    int m_nSide;
};

class CWidthSliderContainer : public CWnd {
    DECLARE_DYNAMIC(CWidthSliderContainer)
public:
    enum { IDC_SET = 101, IDC_SLIDER = 102 };
    CWidthSliderContainer();
    ~CWidthSliderContainer() override;

    virtual BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, int nMin, int nMax,
                        const CString& caption);
    virtual void SetItem(const WidthSliderItem* pItem);
    // Reads the controls first.
    virtual void GetItem(WidthSliderItem* pOut);
    virtual void SetChecked(BOOL bChecked);
    virtual void EnableAll(BOOL bEnable);

    // For the tests and the page.
    CWidthSlider& Slider() { return m_Slider; }
    CWidthLabel& QuestionLabel() { return m_Question; }
    CWidthLabel& AnswerLabel() { return m_Answer; }
    CWidthLabel& UnsetLabel() { return m_Unset; }
    CButton& CheckBox() { return m_Check; }
    CStatic& Caption() { return m_Caption; }

protected:
    virtual void SetRowFont();
    virtual void CreateChildren();
    virtual void ReadControls();
    virtual void MoveSplit(int nOld, int nNew);
    virtual void UpdateState();

    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSetClicked();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    WidthSliderItem m_Item{0, FALSE, 50};
    CWidthSlider m_Slider;
    CStatic m_Caption;
    CButton m_Check;
    CWidthLabel m_Question{1};
    CWidthLabel m_Answer{0};
    CWidthLabel m_Unset{1};
    CString m_strCaptionBase;
    int m_nMin = 0, m_nMax = 100;
    int m_nCentreWidth = 0;
    CFont m_Font;
};

// The row for all big questions: no check box, "一括設定", always set.
class CWidthSliderContForPack : public CWidthSliderContainer {
    DECLARE_DYNAMIC(CWidthSliderContForPack)
protected:
    void CreateChildren() override;
};

class CWidthSliderGrid : public CWnd {
    DECLARE_DYNAMIC(CWidthSliderGrid)
public:
    CWidthSliderGrid();
    ~CWidthSliderGrid() override;

    virtual BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, int nMin, int nMax, const CString& caption,
                        int nRowHeight);
    virtual void SetItems(const WidthSliderItem* pItems, int count);
    virtual void GetItems(WidthSliderItem* pOut);
    virtual int GetCount();
    virtual void SetAllChecked(BOOL bChecked);
    virtual void EnableAll(BOOL bEnable);

    CWidthSliderContainer* GetRow(int i) {
        return i >= 0 && i < (int)m_Rows.size() ? m_Rows[(size_t)i].get() : nullptr;
    }
    ScrollHelper* GetScrollHelper() { return m_pScroll.get(); }
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual void SetUpScrolling();
    virtual void CreateRows();

    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<WidthSliderItem> m_Items;
    std::vector<std::unique_ptr<CWidthSliderContainer>> m_Rows;
    std::unique_ptr<ScrollHelper> m_pScroll;
    int m_nMin = 0, m_nMax = 100;
    int m_nRowHeight = 60;
    CString m_strCaptionBase;
    BOOL m_bEnabled = TRUE;
};
