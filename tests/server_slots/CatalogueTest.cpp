#include "SpinEngine.h"

#include <gtest/gtest.h>

namespace server::slots {
namespace {

TEST(Catalogue, HoldsTheEighteenMachinesById)
{
    EXPECT_EQ(machineCatalogue().size(), 18u);
}

}  // namespace
}  // namespace server::slots
