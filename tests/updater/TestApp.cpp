// The test program's application object, as the program has its own.
#include "tests/updater/TelbrinRunTestUtil.h"

namespace updatertest {

CTelbrinApp& theApp() {
    static CTelbrinApp app;
    return app;
}

} // namespace updatertest
