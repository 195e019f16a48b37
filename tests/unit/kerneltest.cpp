/*
 * Instantiates every KernelTest once for each ISA in everyIsa, naming each instance with isaName.
 */
#include "kerneltest.h"

#include <string>

namespace brevund {

INSTANTIATE_TEST_SUITE_P(EveryIsa, KernelTest, testing::ValuesIn(everyIsa),
                         [](const testing::TestParamInfo<Isa>& info) { return std::string(isaName(info.param)); });

}  // namespace brevund
