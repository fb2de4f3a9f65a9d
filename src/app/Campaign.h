#pragma once
#include <functional>
#include <string>

#include "app/SimCommand.h"

namespace app {

// What a campaign came to.
struct CampaignSummary {
  int firstStage = 1;
  int reached = 1;  // the stage the player stands at when it ends
  int battles = 0, wins = 0, losses = 0;
  bool stalled = false;  // the same stage lost three times in a row
};

// `bulwark sim --campaign`: one store played as a player plays it, battle after battle. The
// menu comes between the battles and is played through its own screens by taps: the ARMY
// screen's ready cards are unlocked and upgraded, then PLAY starts the next battle. Ends when
// `stages` stages have been won or the same stage has been lost three times in a row.
class Campaign {
 public:
  explicit Campaign(const SimOptions& options) : options_(options) {}

  // Needs the start-up services running and the game's scenes registered. `print` gets one
  // line per battle and the summary line last.
  CampaignSummary Run(const std::function<void(const std::string&)>& print);

  static std::string FormatSummary(const CampaignSummary& s, bool json);

 private:
  SimOptions options_;
};

}  // namespace app
