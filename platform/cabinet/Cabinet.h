// The cabinet engine: compression and decompression contexts on libgcab, and the file facts
// that cabinet entries carry.
#pragma once
#include "platform/cabinet/CabCompressor.h"
#include "platform/cabinet/CabDecompressor.h"
#include "platform/cabinet/CabFileInfo.h"
#include "platform/cabinet/CabTypes.h"
