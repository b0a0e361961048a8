// The input-method provider lives beside the model's helpers, where the figure editor finds it too.
#pragma once
#include "model/draw/ImmContextProvider.h"
