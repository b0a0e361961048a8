// Everything of the Windows base layer in one include.
#pragma once
#include "platform/win/WinTypes.h"
#include "platform/win/MulDiv.h"
#include "platform/win/CodePage.h"
#include "platform/win/GlobalMemory.h"
