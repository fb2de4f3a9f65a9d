#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The battles of a sweep, in the order their rows are written: stage by stage, battle by
// battle. A shard is a contiguous run of them, so shards' rows written in shard order are
// the rows of the whole sweep.
struct SweepPlan {
  struct Battle {
    int stage = 1;
    int number = 0;  // 0 .. battles-1 within its stage; the seed is the sweep's seed plus it
  };

  int firstStage = 1, lastStage = 1;
  int battlesPerStage = 1;
  int shard = 1, shards = 1;  // this run plays the shard-th of `shards` slices

  // "1-40" or "7" into the stage range; false for anything else.
  bool ParseStages(const std::string& text);
  // "2/8" into shard 2 of 8; false unless 1 <= I <= N.
  bool ParseShard(const std::string& text);

  int totalBattles() const { return (lastStage - firstStage + 1) * battlesPerStage; }
  // The battles this shard plays.
  std::vector<Battle> Battles() const;
};

}  // namespace app
