#include "platform/core/Exception.h"
#include "platform/module/OnDemand.h"

#include <gtest/gtest.h>

QB_ONDEMAND_ENTRY(int, qbx_test_entry_never_linked, ());

namespace {

int linkedEntry() { return 7; }

TEST(OnDemand, LinkedEntryIsUsedWithoutLoadingAnything)
{
    EXPECT_EQ(ondemand::entry(&linkedEntry, "qbx_test_linked")(), 7);
    // A weak reference to an entry nothing defines stays null.
    EXPECT_TRUE(&qbx_test_entry_never_linked == nullptr);
}

TEST(OnDemand, MissingModuleOrEntryIsAClearError)
{
    // Tests link the on-demand parts, so no module lies beside this program,
    // and none would have this entry: the message names the file looked for.
    try {
        ondemand::entry(qbx_test_entry_never_linked, "qbx_test_entry_never_linked");
        FAIL() << "no error";
    } catch (const QbException &e) {
        EXPECT_TRUE(e.message().startsWith("A part of the player cannot be loaded")) << e.what();
        EXPECT_TRUE(e.message().contains("libquillbrightx-ondemand.so")) << e.what();
    }
}

} // namespace
