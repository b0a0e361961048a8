/* The C interface of the HTML converter library, libqmpcnv.so: a print file in, an HTML page
 * with its ".files" folder out. The question search loads the library by its absolute path in
 * the install folder and calls InitQmpCnv, then QmpToHtm; the library is built against this
 * header too.
 *
 * Texts are zero-terminated paths in the file system's bytes. The library runs on the caller's
 * thread inside the caller's Qt application; a caller without one may call it all the same. */
#pragma once

/* The library's file and its two entry points, undecorated. */
#define QMPCNV_LIBRARY_FILE "libqmpcnv.so"
#define QMPCNV_ENTRY_INIT "InitQmpCnv"
#define QMPCNV_ENTRY_CONVERT "QmpToHtm"

/* The flag of QmpToHtm: delete the print file and the linked files that went into the page
 * once the page is written (0 keeps them). */
#define QMPCNV_DELETE_SOURCES 1

#ifdef __cplusplus
extern "C" {
#endif

/* Called once before the conversions; its result means nothing. */
typedef int (*INIT_QMPCNV)(void);
/* Non-zero when the page was written. */
typedef int (*QMP_TO_HTM)(const char* printFile, const char* htmlFile, int flag);

int InitQmpCnv(void);
int QmpToHtm(const char* printFile, const char* htmlFile, int flag);

#ifdef __cplusplus
} /* extern "C" */
#endif
