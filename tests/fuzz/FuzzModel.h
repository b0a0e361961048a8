// What the fuzz targets do with a node tree they read: lay it out, place and draw it on the
// fixed-metrics device in both writing directions, hit-test it and store it again.
#pragma once

#include <cstddef>
#include <cstdint>

class CObject;
class CEditNode;

namespace qmfuzz {

void ExerciseNode(CEditNode* pNode);
// Reads one tagged node from the bytes as the clipboard reader does; null when the archive
// refused them. The caller owns the result.
CObject* ReadArchivedObject(const uint8_t* data, size_t size);

} // namespace qmfuzz
