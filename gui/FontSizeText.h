// Font sizes as the size boxes show and read them: whole points and half points in text,
// 0.01 mm inside.
#pragma once
#include "platform/afx/String.h"

// "8" ... "72", the list of every size box.
const int kFontSizeListCount = 17;
extern const char* const kFontSizeList[kFontSizeListCount];

inline int GetFontSizeItemCount() {
    return kFontSizeListCount;
}
// Null outside the list.
inline const char* GetFontSizeItem(int index) {
    return index >= 0 && index < kFontSizeListCount ? kFontSizeList[index] : nullptr;
}

// 1 to 900 points, optionally followed by "." and nothing or exactly "5" (half a point, +17):
// "10.5" gives 353 + 17 = 370. FALSE for anything else, and *size is left alone; a null size
// only checks the text.
BOOL ParseFontSizeText(const char* text, int* size);

// "10" or "10.5": the size rounded to the nearest half point.
CString FontSizeText(int size);

// The index of the list entry that reads exactly `text`, or -1.
int FindFontSizeListEntry(const char* text);
