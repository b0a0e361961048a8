/* An HTML converter that converts nothing: QmpToHtm answers 0 and writes no page. */
#include <stdio.h>

__attribute__((visibility("default"))) int InitQmpCnv(void) {
    return 1;
}

__attribute__((visibility("default"))) int QmpToHtm(const char* printFile, const char* htmlFile, int flag) {
    (void)printFile;
    (void)htmlFile;
    (void)flag;
    return 0;
}
