// The faces of typed characters live with the editing controls that share them.
#pragma once
#include "gui/InputCharFont.h"
