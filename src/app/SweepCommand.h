#pragma once
#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace app {

// `bulwark sweep --stages A-B --battles K [--player P] [--jobs N] [--shard I/N] --out DIR`:
// many headless battles for balance work, each on a fresh throw-away store, written as
// DIR/battles.csv (a row per battle) and DIR/summary.csv (a row per stage).
class SweepCommand {
 public:
  void Attach(CLI::App& cli);
  bool Chosen() const;
  // 0 done, 1 the content or the output could not be used or a worker failed, 2 bad arguments.
  int Run() const;

 private:
  int Summarize() const;

  CLI::App* command_ = nullptr;
  std::string stages_ = "1";
  std::string shard_ = "1/1";
  std::string out_;
  std::string player_ = "auto";
  int battles_ = 20;
  int jobs_ = 1;
  uint64_t seed_ = 1;
  float maxSeconds_ = 900.0f;
  bool summarize_ = false;
};

}  // namespace app
