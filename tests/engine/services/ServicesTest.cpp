/*
 * Exercises three static services: analytics, haptics and the social network. For the first two a
 * recording object is plugged in, calls are made through the static interface, and the recorder is
 * then read. The sink and backend are held by pointer to a local object, so each test has to
 * unplug its recorder before returning.
 */
#include <gtest/gtest.h>

#include "engine/services/AnalyticsClient.h"
#include "engine/services/Haptics.h"
#include "engine/services/RecordingAnalyticsSink.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/services/SocialNetwork.h"
#include "support/LogCapture.h"

namespace {

using engine::AnalyticsKind;
using engine::AnalyticsReport;
using engine::HapticType;

TEST(AnalyticsClientTest, EachOperationReachesTheSinkWithItsNumber) {
  engine::RecordingAnalyticsSink sink;
  engine::AnalyticsClient::SetSink(&sink);
  engine::AnalyticsClient::LevelStarted(4);
  engine::AnalyticsClient::LevelCompleted(4);
  engine::AnalyticsClient::LevelFailed(5);
  engine::AnalyticsClient::CustomEvent("PlayerLevel", 3);
  // Only the pointer is withdrawn; the sink keeps its four reports for the comparison below, and
  // the later call for level 6 must not add a fifth.
  engine::AnalyticsClient::SetSink(nullptr);
  engine::AnalyticsClient::LevelStarted(6);  // no sink: dropped quietly

  std::vector<AnalyticsReport> expected = {{AnalyticsKind::LevelStarted, 4, ""},
                                           {AnalyticsKind::LevelCompleted, 4, ""},
                                           {AnalyticsKind::LevelFailed, 5, ""},
                                           {AnalyticsKind::Custom, 3, "PlayerLevel"}};
  EXPECT_EQ(sink.reports, expected);
}

TEST(HapticsTest, TheGlobalSwitchStopsFeedbackBeforeTheBackend) {
  engine::RecordingHaptics recording;
  engine::Haptics::SetBackend(&recording);
  engine::Haptics::SetHapticsActive(true);
  engine::Haptics::Selection();
  engine::Haptics::SoftImpact();
  engine::Haptics::SetHapticsActive(false);
  engine::Haptics::Selection();
  engine::Haptics::SoftImpact();
  EXPECT_FALSE(engine::Haptics::HapticsActive());
  // The switch is shared static state, so it is turned back on for whatever test runs next.
  engine::Haptics::SetHapticsActive(true);
  engine::Haptics::SetBackend(nullptr);

  EXPECT_EQ(recording.Count(HapticType::Selection), 1);
  EXPECT_EQ(recording.Count(HapticType::SoftImpact), 1);
  EXPECT_EQ(recording.Last(), HapticType::SoftImpact);
}

TEST(SocialNetworkTest, InitialisesOnceAndSaysSo) {
  testing_support::LogCapture log;
  engine::SocialNetwork::Initialize();
  engine::SocialNetwork::Initialize();
  EXPECT_TRUE(engine::SocialNetwork::IsInitialized());
  int lines = 0;
  // Each matching line adds 1 through the bool, so the second Initialize must log nothing that
  // matches.
  for (const auto& l : log.lines) lines += l.text.find("social network") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
