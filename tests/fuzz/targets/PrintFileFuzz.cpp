// A print file as the sheet editor opens it: the DOM, its own stylesheet within tight bounds,
// the XSL-FO element tree and the FO reader, with lower bounds on what one load may build.
#include "model/sheet/EditPrint.h"
#include "platform/xml/XmlDom.h"
#include "storage/PrintStorage.h"
#include "tests/fuzz/FuzzTarget.h"

QM_FUZZ_TARGET(print_file) {
    XsltLimits limits;
    limits.seconds = 1;
    limits.bytes = (size_t)64 << 20;
    limits.xpathSteps = 5000000;
    SetXsltLimits(limits);
    const std::string path = qmfuzz::WriteScratch("print.qmp", data, size);
    if (path.empty()) return 0;
    CPrintStorage storage;
    storage.SetLoadLimits(200000, 200000);
    CEditPrint sheet;
    storage.LoadXml(&sheet, path.c_str());
    return 0;
}
