// The node list on the clipboard lives with the editing controls that share it.
#pragma once
#include "gui/NodeClipboard.h"
