/* A host without a Qt application: it loads the search library by the path it is given, runs a
 * plain search and prints the entry point's result. */
#include <dlfcn.h>
#include <stdio.h>

typedef int (*SearchProc)(void*, void*);

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) return 3;
    SearchProc search = (SearchProc)dlsym(library, "SearchProcA20");
    if (!search) return 4;
    printf("result %d\n", search(NULL, NULL));
    dlclose(library);
    return 0;
}
