#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {
class MixRecorder;
}

namespace app {

struct SimOptions;
struct BattleOutcome;

// What a batch of battles came to, with how fast it ran (battle clock over wall time).
struct SimSummary {
  int wins = 0, losses = 0, timeouts = 0, others = 0;
  double clockSum = 0.0;  // battle seconds
  double wallSeconds = 0.0;
  void Add(const BattleOutcome& o);
  std::string Line() const;
};

// Plays the battles of `options`, printing one line per battle in battle order, a progress
// line on stderr while it runs (when stderr is a terminal) and the summary line on stderr
// at the end. With more than one job and more than one battle the battles run in worker
// processes, each from the store as it stands now, in a copy of its own; the data directory
// is left as it was. A mix recorder hears every battle in turn, so it keeps them in this
// process. `beforeBattle(i)` runs before each battle played in this process (to put the
// store back). Returns 0, or 1 when a battle could not be played.
int PlaySimBatch(const SimOptions& options, platform::MixRecorder* recorder = nullptr,
                 const std::function<void(int)>& beforeBattle = {});

// A worker's reply: what the summary needs, exactly (the clock keeps every bit), and the
// battle's printed line.
std::string EncodeOutcome(const BattleOutcome& o, bool json);
bool DecodeOutcome(const std::string& text, BattleOutcome& o, std::string& line);

}  // namespace app
