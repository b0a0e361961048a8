/* A plain C host of libqmpcnv.so, as a command-line converter would be: no Qt application of
 * its own. Converts each pair of arguments (print file, HTML file) and prints each result.
 *     qmpcnv_plain_host LIBRARY FLAG PRINT HTML [PRINT HTML ...] */
#include "sheet_editor/export/qmpcnv/QmpCnvApi.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 3) % 2 != 0) {
        fprintf(stderr, "usage: %s LIBRARY FLAG PRINT HTML [PRINT HTML ...]\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    INIT_QMPCNV init = (INIT_QMPCNV)dlsym(library, QMPCNV_ENTRY_INIT);
    QMP_TO_HTM convert = (QMP_TO_HTM)dlsym(library, QMPCNV_ENTRY_CONVERT);
    if (!init || !convert) {
        fprintf(stderr, "entry points missing\n");
        return 1;
    }
    init();
    for (int i = 3; i + 1 < argc; i += 2) printf("%d\n", convert(argv[i], argv[i + 1], atoi(argv[2])));
    fflush(stdout);
    dlclose(library);
    return 0;
}
