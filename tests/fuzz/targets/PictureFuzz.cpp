// The stored form of a picture (its own fields, the packed image, the node part), read without
// the class tag, then laid out, drawn and stored again.
#include "model/textparts/EditFloat.h"
#include "platform/afx/Afx.h"
#include "tests/fuzz/FuzzModel.h"
#include "tests/fuzz/FuzzTarget.h"

#include <vector>

QM_FUZZ_TARGET(picture) {
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CEditGraphic picture;
    bool loaded = false;
    {
        CArchive ar(&file, CArchive::load);
        try {
            picture.Serialize(ar);
            ar.Close();
            loaded = true;
        } catch (CException* e) {
            e->Delete();
            ar.Abort();
        }
    }
    if (loaded) qmfuzz::ExerciseNode(&picture);
    return 0;
}
