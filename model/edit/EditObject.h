// An embedded object standing in a line like a large character. The object itself is the
// document's container item, which the model sees only through CEditObjectItem.
#pragma once

#include "model/edit/EditNode.h"

class CEditObject;

// What the model needs of a container item. The sheet editor's item implements it.
class CEditObjectItem {
public:
    virtual ~CEditObjectItem() {}
    // The node that shows the item; null until a node attaches it.
    virtual void SetEditNode(CEditObject* pNode) = 0;
    virtual CEditObject* GetEditNode() = 0;
    // Removes the item from its document together with its storage. May throw; the node
    // traps it and keeps the item.
    virtual void Delete() = 0;
    // Draws the presentation of the current aspect into the device rectangle.
    virtual BOOL Draw(CDC* pDC, const RECT* pRect) = 0;
    // The item's archive form.
    virtual void Serialize(CArchive& ar) = 0;
};

// Makes the item that a loaded object node keeps: one that belongs to no document yet.
// The sheet editor installs its own; without one, loading an object fails the stream.
typedef CEditObjectItem* (*EditObjectItemFactory)();
void SetEditObjectItemFactory(EditObjectItemFactory factory);
EditObjectItemFactory GetEditObjectItemFactory();

class CEditObject : public CEditNode {
    DECLARE_SERIAL(CEditObject)
public:
    CEditObject();
    ~CEditObject() override;

    void Serialize(CArchive& ar) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    CEditObjectItem* AttachItem(CEditObjectItem* pItem);
    void DeleteItem();
    CEditObjectItem* GetItem() { return m_pItem; }

public:
    CString m_strSourcePath;

private:
    CEditObjectItem* m_pItem;
};
