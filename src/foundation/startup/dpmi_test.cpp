#include "foundation/startup/dpmi.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

using platform::DpmiError;

TEST(Dpmi, ALimitChoosesItsGranularityOrIsRefused) {
    platform::Selector selector = 0;
    ASSERT_EQ(Dpmi_MakeSelector(selector, 0xF000, 0xFFFE, 0x100FFF), DpmiError::None);
    EXPECT_EQ(Dpmi_SetLimitGranular(selector, 0x100000), DpmiError::InvalidValue);
    const platform::SegmentDescriptor made = platform::Dpmi_GetDescriptor(selector).value();
    EXPECT_EQ(made.baseMiddle << 16 | made.baseLow, 0xFFFFE);
    EXPECT_EQ(made.limitLow, 0x100);
    EXPECT_EQ(Dpmi_GetRights(selector), 0x80F2);
    EXPECT_EQ(Dpmi_SetLimitGranular(selector, 0xFFFFF), DpmiError::None);
    EXPECT_EQ(Dpmi_GetRights(selector), 0x00F2);
    EXPECT_EQ(platform::Dpmi_FreeDescriptor(selector), DpmiError::None);

    EXPECT_EQ(Dpmi_MakeSelector(selector, 0, 0, 0x100000), DpmiError::InvalidValue);
    EXPECT_EQ(Dpmi_GetRights(selector), std::nullopt);
}

TEST(Dpmi, AnUnansweredInterruptLeavesTheRegisters) {
    const IntRegs before{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    IntRegs regs = before;
    Intr_RealIntr(0x15, regs);
    EXPECT_EQ(regs, before);
}

}  // namespace
}  // namespace vlm
