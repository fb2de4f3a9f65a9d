#include <gtest/gtest.h>

#include "platform/haptics/SdlRumbleHaptics.h"

namespace {

using engine::HapticType;

// Test machines have no gamepad: the backend must stay quiet and keep the requests.
TEST(SdlRumbleHapticsTest, WithoutAGamepadRequestsFallToTheRecordingBackend) {
  platform::SdlRumbleHaptics haptics;
  if (haptics.HasController()) GTEST_SKIP() << "a game controller is attached";
  haptics.Play(HapticType::Selection);
  haptics.Play(HapticType::SoftImpact);
  haptics.Play(HapticType::Selection);
  EXPECT_EQ(haptics.unplayed().Count(HapticType::Selection), 2);
  EXPECT_EQ(haptics.unplayed().Count(HapticType::SoftImpact), 1);
}

}  // namespace
