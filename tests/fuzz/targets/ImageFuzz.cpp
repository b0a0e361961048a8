// Pictures as the sheet takes them in: an image file loaded into a picture node (then drawn and
// saved in its format), and the same bytes as the packed DIB that a paste hands over.
#include "model/textparts/EditFloat.h"
#include "platform/imaging/Imaging.h"
#include "platform/win/GlobalMemory.h"
#include "tests/fuzz/FuzzModel.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstring>
#include <string>

QM_FUZZ_TARGET(image) {
    const std::string path = qmfuzz::WriteScratch("input.img", data, size);
    if (path.empty()) return 0;
    CEditGraphic picture;
    if (picture.LoadImageFile(path.c_str(), nullptr)) {
        // Pictures of any size the loader takes are loaded; past that, drawing and saving walk
        // every pixel, which under the sanitizers takes seconds and gains nothing with size.
        const long long pixels = (long long)picture.m_nPixelWidth * picture.m_nPixelHeight;
        if (pixels <= 2048 * 2048) qmfuzz::ExerciseNode(&picture);
        if (pixels <= 256 * 256) picture.SaveImageFile((qmfuzz::ScratchDir() + "/output.img").c_str());
    }
    if (size > 0) {
        HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, size);
        if (!dib) return 0;
        std::memcpy(GlobalLock(dib), data, size);
        GlobalUnlock(dib);
        IMAGE_BITMAP bitmap{};
        if (ImageConvertFromDIB(&bitmap, dib) == IMAGE_SUCCESS) {
            if (HGLOBAL back = ImageConvertToDIB(&bitmap)) GlobalFree(back);
            ImageFreeBitmap(&bitmap);
        }
    }
    return 0;
}
