// The zoom box's text: a percent of 50 to 500, shown with a "%" sign when the box is left.
#pragma once

const int kZoomListCount = 5;
extern const char* const kZoomList[kZoomListCount]; // "200%" ... "50%"

// The leading digits as a number (0 when there are none), held to 50 .. 500.
int ParseZoomText(const char* text);
