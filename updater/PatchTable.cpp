// The patch table: table order is the order of checks and replacement.
#include "updater/PatchTable.h"

const CPatchEntry kPatchTable[kPatchEntryCount] = {
    {"sabrel", 201, "EDITPATH", 200, 210},       {"nessik", 205, "EDITPATH", 100, 130},
    {"gorvan", 204, "EDITPATH", 120, 130},       {"ulmarc", 203, "INSTPATH", 200, 210},
    {"libulmarc.so", 202, "INSTPATH", 200, 210},
};

time_t PatchFileTime() {
    struct tm date = {};
    date.tm_year = 2006 - 1900;
    date.tm_mon = 1;
    date.tm_mday = 20;
    date.tm_isdst = -1;
    return mktime(&date);
}
