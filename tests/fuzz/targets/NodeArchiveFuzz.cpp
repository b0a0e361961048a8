// The node archive as the clipboard and copies of subtrees hold it: read one node, then lay out,
// draw and store what was read.
#include "model/edit/EditNode.h"
#include "tests/fuzz/FuzzModel.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/storage/support/StoredItem.h"

#include <memory>

QM_FUZZ_TARGET(node_archive) {
    // An item that keeps a few stored bytes, so that object nodes load as far as their node part.
    SetEditObjectItemFactory([]() -> CEditObjectItem* { return new CStoredItem<int>; });
    std::unique_ptr<CObject> read(qmfuzz::ReadArchivedObject(data, size));
    qmfuzz::ExerciseNode(dynamic_cast<CEditNode*>(read.get()));
    return 0;
}
