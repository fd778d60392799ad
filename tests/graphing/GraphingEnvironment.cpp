// The graphing folder starts up before its tests, as in the library.
#include "graphing/GraphingKinds.h"

#include <gtest/gtest.h>

namespace {

class GraphingEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InitGraphingKinds(); }
};

const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new GraphingEnvironment);

} // namespace
