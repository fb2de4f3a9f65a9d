#include "app/SweepCommand.h"

#include <fmt/format.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/BattleStats.h"
#include "app/ForkPool.h"
#include "app/SimCommand.h"
#include "app/SweepPlan.h"
#include "app/SweepSummary.h"
#include "content/GameScenes.h"
#include "engine/core/DataError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"

namespace app {

namespace fs = std::filesystem;

void SweepCommand::Attach(CLI::App& cli) {
  command_ = cli.add_subcommand("sweep", "Play many headless battles and write their numbers as CSV for balance work");
  command_->add_option("--stages", stages_, "Stages to play, A-B or one number (default 1)");
  command_->add_option("--battles", battles_, "Battles per stage (default 20)")->check(CLI::PositiveNumber);
  command_->add_option("--player", player_, "Who plays the player's side: auto, buyer or none")
      ->check(CLI::IsMember({"auto", "buyer", "none"}));
  command_->add_option("--jobs", jobs_, "Battles played at once, each in a process of its own (default 1)")
      ->check(CLI::Range(1, 1024));
  command_->add_option("--shard", shard_, "Play only the I-th of N slices of the sweep, I/N; shards' battles.csv "
                                          "files concatenated in order are the whole sweep's");
  command_->add_option("--seed", seed_, "Seed of battle 0 of each stage; battle b plays seed + b (default 1)");
  command_->add_option("--max-seconds", maxSeconds_, "End a battle as a timeout at this battle clock")
      ->check(CLI::PositiveNumber);
  command_->add_option("--out", out_, "Directory for battles.csv and summary.csv")->required();
  command_->add_flag("--summarize", summarize_, "Only write summary.csv from the battles.csv already in --out");
}

bool SweepCommand::Chosen() const { return command_ && command_->parsed(); }

int SweepCommand::Summarize() const {
  std::string error;
  if (!SweepSummary::Write((fs::path(out_) / "battles.csv").string(), (fs::path(out_) / "summary.csv").string(),
                           error)) {
    std::fprintf(stderr, "bulwark: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int SweepCommand::Run() const {
  if (summarize_) return Summarize();
  SweepPlan plan;
  plan.battlesPerStage = battles_;
  if (!plan.ParseStages(stages_)) {
    std::fprintf(stderr, "bulwark: --stages %s: expected A-B with 1 <= A <= B, or one stage number\n", stages_.c_str());
    return 2;
  }
  if (!plan.ParseShard(shard_)) {
    std::fprintf(stderr, "bulwark: --shard %s: expected I/N with 1 <= I <= N\n", shard_.c_str());
    return 2;
  }
  std::error_code ec;
  fs::create_directories(out_, ec);
  const fs::path battlesFile = fs::path(out_) / "battles.csv", summaryFile = fs::path(out_) / "summary.csv";
  std::ofstream battlesOut(battlesFile, std::ios::trunc);
  if (!battlesOut) {
    std::fprintf(stderr, "bulwark: cannot write %s\n", battlesFile.c_str());
    return 1;
  }
  try {
    engine::SceneManager::ClearRegistry();
    content::RegisterGameScenes(content::DefaultContentDir());
  } catch (const engine::DataError& e) {
    std::fprintf(stderr, "bulwark: bad content: %s\n", e.what());
    return 1;
  }

  const std::vector<SweepPlan::Battle> battles = plan.Battles();
  auto job = [&](size_t i) {
    const SweepPlan::Battle& b = battles[i];
    engine::MemoryPreferenceStore store;  // a fresh player for every battle
    engine::PlayerPrefs::SetStore(&store);
    BattleStats stats;
    engine::Trace::SetListener(&stats);
    SimOptions o;
    o.stage = b.stage;
    o.seed = seed_;
    o.player = player_;
    o.maxSeconds = maxSeconds_;
    const BattleOutcome outcome = RunHeadlessBattle(o, b.number);
    stats.ReadCardLevels();
    engine::Trace::SetListener(nullptr);
    engine::PlayerPrefs::SetStore(nullptr);
    return stats.CsvRow(outcome, seed_ + static_cast<uint64_t>(b.number), player_);
  };
  std::vector<std::string> rows(battles.size());
  size_t finished = 0;
  const bool terminal = ::isatty(2) != 0;
  size_t nextReport = 0;
  auto done = [&](size_t i, const std::string& row) {
    if (i < rows.size()) rows[i] = row;
    ++finished;
    if (terminal) {
      std::fprintf(stderr, "\rsweep: %zu/%zu battles", finished, rows.size());
    } else if (finished >= nextReport || finished == rows.size()) {
      std::fprintf(stderr, "sweep: %zu/%zu battles\n", finished, rows.size());
      nextReport = finished + std::max<size_t>(1, rows.size() / 10);
    }
  };
  std::string error;
  const bool ok = ForkPool::Run(battles.size(), jobs_, job, done, error);
  if (terminal) std::fprintf(stderr, "\n");
  if (!ok) {
    std::fprintf(stderr, "bulwark: %s\n", error.c_str());
    return 1;
  }

  // Only the first shard carries the header, so shards concatenate into the whole sweep.
  std::ostringstream all;
  all << BattleStats::CsvHeader() << '\n';
  if (plan.shard == 1) battlesOut << BattleStats::CsvHeader() << '\n';
  for (const std::string& row : rows) {
    battlesOut << row << '\n';
    all << row << '\n';
  }
  battlesOut.close();
  if (!battlesOut) {
    std::fprintf(stderr, "bulwark: cannot write %s\n", battlesFile.c_str());
    return 1;
  }
  std::istringstream in(all.str());
  if (!SweepSummary::Write(in, battlesFile.string(), summaryFile.string(), error)) {
    std::fprintf(stderr, "bulwark: %s\n", error.c_str());
    return 1;
  }
  std::printf("sweep: %zu battles of stages %d-%d (shard %d/%d) in %s\n", rows.size(), plan.firstStage,
              plan.lastStage, plan.shard, plan.shards, out_.c_str());
  return 0;
}

}  // namespace app
