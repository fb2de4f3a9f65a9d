#pragma once
#include <cstdint>
#include <string>

#include "app/SweepPlan.h"

namespace CLI {
class App;
}

namespace app {

// `bulwark sweep --stages A-B --battles K [--player P] [--jobs N] [--shard I/N] --out DIR`:
// many headless battles for balance work, each on a fresh throw-away store, written as
// DIR/battles.csv (a row per battle) and DIR/summary.csv (a row per stage). With
// `--campaigns K` it plays K seeded campaigns instead, each on its own fresh store from the
// first stage of the range until it has won them all (or stalls), a row per battle.
class SweepCommand {
 public:
  void Attach(CLI::App& cli);
  bool Chosen() const;
  // 0 done, 1 the content or the output could not be used or a worker failed, 2 bad arguments.
  int Run() const;

 private:
  int Summarize() const;
  // One battle's row, and one campaign's battles as rows, each row ending in a newline.
  std::string BattleRow(const SweepPlan::Battle& battle) const;
  std::string CampaignRows(int number, int firstStage, int stages) const;

  CLI::App* command_ = nullptr;
  std::string stages_ = "1";
  std::string shard_ = "1/1";
  std::string out_;
  std::string player_ = "auto";
  int battles_ = 20;
  int campaigns_ = 0;
  int jobs_ = 1;
  uint64_t seed_ = 1;
  float maxSeconds_ = 900.0f;
  bool summarize_ = false;
};

}  // namespace app
