// Everything of the drawing layer in one include.
#pragma once
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Fonts.h"
