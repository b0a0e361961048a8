#include "gui/ZoomText.h"

#include <cstdlib>

const char* const kZoomList[kZoomListCount] = {"200%", "150%", "100%", "75%", "50%"};

int ParseZoomText(const char* text) {
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value < 50 ? 50 : value > 500 ? 500 : (int)value;
}
