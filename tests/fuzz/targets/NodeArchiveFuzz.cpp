// The node archive as the clipboard and copies of subtrees hold it: read one node, then lay out,
// draw and store what was read.
#include "model/edit/EditNode.h"
#include "model/edit/EditObject.h"
#include "tests/fuzz/FuzzModel.h"
#include "tests/fuzz/FuzzTarget.h"

#include <memory>

namespace {

// An item that keeps a few stored bytes, so that object nodes load as far as their node part.
class FuzzItem : public CEditObjectItem {
public:
    void SetEditNode(CEditObject* p) override { m_pNode = p; }
    CEditObject* GetEditNode() override { return m_pNode; }
    void Delete() override {}
    BOOL Draw(CDC*, const RECT*) override { return TRUE; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_nData;
        else
            ar >> m_nData;
    }

private:
    CEditObject* m_pNode = nullptr;
    int m_nData = 0;
};

} // namespace

QM_FUZZ_TARGET(node_archive) {
    SetEditObjectItemFactory([]() -> CEditObjectItem* { return new FuzzItem; });
    std::unique_ptr<CObject> read(qmfuzz::ReadArchivedObject(data, size));
    qmfuzz::ExerciseNode(dynamic_cast<CEditNode*>(read.get()));
    return 0;
}
