// The drawing tools' shared state lives with the tools.
#pragma once
#include "figure_editor/app/tools/ToolState.h"
