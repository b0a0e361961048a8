// An embedded object's item for tests: it keeps one value in its stored form and draws nothing,
// so that object nodes load and store without a server.
#pragma once

#include "model/edit/EditObject.h"

template <class T>
class CStoredItem : public CEditObjectItem {
public:
    void SetEditNode(CEditObject* pNode) override { m_pNode = pNode; }
    CEditObject* GetEditNode() override { return m_pNode; }
    void Delete() override {}
    BOOL Draw(CDC*, const RECT*) override { return TRUE; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    CEditObject* m_pNode = nullptr;
    T m_value{};
};
