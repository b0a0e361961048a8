// The storage tests run with the program's shared drawing resources, so that faces named in
// print files are looked up in the installed-font list as in the editor.
#include "model/draw/GdiResourceSet.h"

#include <gtest/gtest.h>

namespace {

class CDrawingResources : public testing::Environment {
public:
    void SetUp() override { CreateGdiResources(); }
};

testing::Environment* const kResources = testing::AddGlobalTestEnvironment(new CDrawingResources);

} // namespace
