// The object of the embedding tests: a box with a label, its own document and server item.
// Native data: the archive string "box <cx> <cy> <label>". Drawn filled yellow, or cyan once
// its label starts with "edited", with a black frame and the label in black.
#pragma once
#include "platform/ole/OleServerItem.h"

// {5A1B3C4D-0000-4E5F-8A9B-112233445566}
constexpr CLSID CLSID_TestBox = {
    0x5A1B3C4D, 0x0000, 0x4E5F, {0x8A, 0x9B, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
constexpr COLORREF kBoxNew = RGB(255, 255, 0);
constexpr COLORREF kBoxEdited = RGB(0, 255, 255);

class CBoxDocument : public COleEmbeddedDocument, public COleServerItem {
public:
    CString m_strLabel;
    CSize m_size;
    CString m_strNewLabel = "new"; // the label of a new object
    BOOL m_bFailLoad = FALSE;
    // Called as the object is shown (the test server's misbehaviours hang on it).
    void (*m_pfnOnShow)(CBoxDocument&) = nullptr;
    // Called as the native data is stored.
    void (*m_pfnOnStore)(CBoxDocument&) = nullptr;

    BOOL OnNewDocument() override;
    void DeleteContents() override;
    COleServerItem* GetEmbeddedItem() override { return this; }
    void OnShowDocument(BOOL bShow) override;
    void OnDoVerb(LONG iVerb) override {
        m_nLastVerb = iVerb;
        COleEmbeddedDocument::OnDoVerb(iVerb);
    }
    LONG m_nLastVerb = 0; // the verb the object was last shown with

    void Serialize(CArchive& ar) override;
    BOOL OnDraw(CDC* pDC, CSize& rSize) override;
    BOOL OnGetExtent(DVASPECT nDrawAspect, CSize& rSize) override;
    BOOL OnSetExtent(DVASPECT nDrawAspect, const CSize& size) override;
};
