#include "wav.h"

#include <gtest/gtest.h>

namespace md::synth {
namespace {

TEST(Wav, Placeholder) { EXPECT_TRUE(true); }

}  // namespace
}  // namespace md::synth
