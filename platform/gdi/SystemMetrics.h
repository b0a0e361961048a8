// System metrics of the display.
#pragma once

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

// The screen's width or height in pixels; 0 for any other index.
int GetSystemMetrics(int index);
