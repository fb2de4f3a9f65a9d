/*
 * Turns the sweep's options into a list of units, each a single battle or a whole campaign, and
 * has BatchRunner play them and hand back CSV text. Run checks arguments first, then the output
 * file and the content, so a bad setup ends before any battle is played. Each unit installs its
 * own in-memory preferences and a BattleStats trace listener in the engine's globals and removes
 * both when done. The collected rows then become battles.csv and, from the same text in memory,
 * summary.csv.
 */
#include "app/SweepCommand.h"

#include <fmt/format.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/ArgumentChecks.h"
#include "app/BatchRunner.h"
#include "app/BattleStats.h"
#include "app/Campaign.h"
#include "app/SimCommand.h"
#include "app/SweepPlan.h"
#include "app/SweepSummary.h"
#include "content/GameScenes.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"

namespace app {

namespace fs = std::filesystem;

// Options are bound straight to the members, so a value not given keeps the member's initial
// value. The stage range and the shard are plain strings here and are parsed in Run, which answers
// a malformed one with exit code 2.
void SweepCommand::Attach(CLI::App& cli) {
  command_ = cli.add_subcommand("sweep", "Play many headless battles and write their numbers as CSV for balance work");
  command_->add_option("--stages", stages_, "Stages to play, A-B or one number (default 1)");
  command_->add_option("--battles", battles_, "Battles per stage (default 20)")->check(CLI::PositiveNumber);
  command_->add_option("--campaigns", campaigns_,
                       "Play this many seeded campaigns over the stages instead (as sim --campaign does), "
                       "seed + k for campaign k")
      ->check(CLI::Range(1, 1000000));
  command_->add_option("--player", player_, "Who plays the player's side: auto, buyer or none")
      ->check(CLI::IsMember({"auto", "buyer", "none"}));
  command_->add_option("--jobs", jobs_, "Battles played at once, each in a process of its own (default 1)")
      ->check(CLI::Range(1, 1024));
  command_->add_option("--shard", shard_, "Play only the I-th of N slices of the sweep, I/N; shards' battles.csv "
                                          "files concatenated in order are the whole sweep's");
  command_->add_option("--seed", seed_, "Seed of battle 0 of each stage; battle b plays seed + b (default 1)")
      ->check(SeedNumber());
  command_->add_option("--max-seconds", maxSeconds_, "End a battle as a timeout at this battle clock")
      ->check(FiniteWithin(0.01, 86400.0));
  command_->add_option("--out", out_, "Directory for battles.csv and summary.csv")->required();
  command_->add_flag("--summarize", summarize_, "Only write summary.csv from the battles.csv already in --out");
}

bool SweepCommand::Chosen() const { return command_ && command_->parsed(); }

// Plays one campaign with JSON output on and rebuilds a BattleOutcome from each battle line it
// prints, so that a campaign's rows have the same columns as those of BattleRow. One store serves
// the whole campaign, which lets progress carry over from battle to battle. Every row carries the
// campaign's seed: with --seed 5, campaign 2 writes 7 in all its rows.
std::string SweepCommand::CampaignRows(int number, int firstStage, int stages) const {
  engine::MemoryPreferenceStore store;  // a fresh player for every campaign
  engine::PlayerPrefs::SetStore(&store);
  SimOptions o;
  o.campaign = true;
  o.stage = firstStage;
  o.stages = stages;
  o.seed = seed_ + static_cast<uint64_t>(number);
  o.player = player_;
  o.maxSeconds = maxSeconds_;
  o.json = true;
  BattleStats stats;
  engine::Trace::SetListener(&stats);
  std::string rows;
  Campaign campaign(o);
  campaign.Run([&](const std::string& line) {
    // With exceptions turned off, a line that is not JSON comes back as discarded and is skipped.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.contains("result")) return;  // the summary line
    BattleOutcome b;
    b.stage = j.value("stage", 0);
    b.scene = j.value("scene", 0);
    b.result = j.value("result", "");
    b.clock = j.value("clock", 0.0f);
    b.spawnedPlayer = j["spawned"].value("player", 0);
    b.spawnedEnemy = j["spawned"].value("enemy", 0);
    // The levels the battle was fought with; the menu upgrades come between battles.
    for (int k = 0; k < BattleStats::kKinds; ++k) {
      const auto at = static_cast<size_t>(k);
      // A level missing from a short array is written as 0, so the column is still filled.
      stats.soldierLevels[at] = j["levels"]["soldier"].size() > at ? j["levels"]["soldier"][at].get<int>() : 0;
      stats.skillLevels[at] = j["levels"]["skill"].size() > at ? j["levels"]["skill"][at].get<int>() : 0;
    }
    rows += stats.CsvRow(b, o.seed, player_) + '\n';
    // The counts start again for the next battle. Assigning in place keeps the object's address,
    // which the trace listener still points to.
    stats = BattleStats{};
  });
  engine::Trace::SetListener(nullptr);
  engine::PlayerPrefs::SetStore(nullptr);
  return rows;
}

// Works on whatever battles.csv is in the output directory, which must begin with the header line.
// Shard files joined in order from shard 1 qualify; a later shard's file alone does not, since it
// has no header.
int SweepCommand::Summarize() const {
  std::string error;
  if (!SweepSummary::Write((fs::path(out_) / "battles.csv").string(), (fs::path(out_) / "summary.csv").string(),
                           error)) {
    std::fprintf(stderr, "bulwark: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// Plays one battle and returns its row. The base seed and the battle number go to
// RunHeadlessBattle separately, while the row records their sum: seed 1 and number 4 give 5. The
// card levels are read while this battle's store is still installed.
std::string SweepCommand::BattleRow(const SweepPlan::Battle& b) const {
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
  return stats.CsvRow(outcome, seed_ + static_cast<uint64_t>(b.number), player_) + '\n';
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
  // The error code is not looked at because a directory that could not be made shows up as a
  // failure to open the file below. Opening also empties an earlier battles.csv before the first
  // battle.
  std::error_code ec;
  fs::create_directories(out_, ec);
  const fs::path battlesFile = fs::path(out_) / "battles.csv", summaryFile = fs::path(out_) / "summary.csv";
  std::ofstream battlesOut(battlesFile, std::ios::trunc);
  if (!battlesOut) {
    std::fprintf(stderr, "bulwark: cannot write %s\n", battlesFile.c_str());
    return 1;
  }
  if (std::string why = LoadGameContent(content::DefaultContentDir()); !why.empty()) {
    std::fprintf(stderr, "bulwark: bad content: %s\n", why.c_str());
    return 1;
  }

  // Campaigns are the sweep's units instead of battles: campaign k is "stage 1, battle k".
  const int firstStage = plan.firstStage, stages = plan.lastStage - plan.firstStage + 1;
  // The real range was copied just above because the plan is now bent to count campaigns. For
  // stages 3-10 and 5 campaigns, firstStage is 3 and stages is 8, while the plan becomes stage 3
  // with battles 0 to 4. Sharding then splits campaigns, never the battles inside one.
  if (campaigns_ > 0) {
    plan.battlesPerStage = campaigns_;
    plan.lastStage = plan.firstStage;
  }
  const std::vector<SweepPlan::Battle> units = plan.Battles();
  const int count = static_cast<int>(units.size());
  auto task = [&](int i) {
    const SweepPlan::Battle& unit = units[static_cast<size_t>(i)];
    return campaigns_ > 0 ? CampaignRows(unit.number, firstStage, stages) : BattleRow(unit);
  };
  const bool terminal = campaigns_ == 0 && ::isatty(2) != 0;
  int nextReport = 0;
  // A terminal gets one line rewritten in place. Otherwise a line is printed about every tenth of
  // the total, at least one battle apart: with 200 battles, a report at 1 is followed by the next
  // at 21. The last battle is always reported.
  auto progress = [&](int done, int total) {
    if (campaigns_ > 0) {
      std::fprintf(stderr, "sweep: %d campaigns done\n", done);
    } else if (terminal) {
      std::fprintf(stderr, "\rsweep: %d/%d battles", done, total);
    } else if (done >= nextReport || done == total) {
      std::fprintf(stderr, "sweep: %d/%d battles\n", done, total);
      nextReport = done + std::max(1, total / 10);
    }
  };
  std::string rows, failure;
  // Rows are appended in the order the outputs arrive here. For a failed unit the text holds the
  // reason, and the first failure is the one kept; it makes the run return 1 below with no rows
  // written.
  auto gather = [&](int i, const BatchRunner::Output& out) {
    if (out.ok) {
      rows += out.text;
    } else if (failure.empty()) {
      const SweepPlan::Battle& unit = units[static_cast<size_t>(i)];
      failure = campaigns_ > 0 ? fmt::format("campaign {} could not be played: {}", unit.number + 1, out.text)
                               : fmt::format("battle {} of stage {} could not be played: {}", unit.number + 1,
                                             unit.stage, out.text);
    }
  };
  BatchRunner(jobs_).Run(count, task, gather, progress);
  if (terminal) std::fprintf(stderr, "\n");
  if (!failure.empty()) {
    std::fprintf(stderr, "bulwark: %s\n", failure.c_str());
    return 1;
  }

  // Only the first shard carries the header, so shards concatenate into the whole sweep.
  if (plan.shard == 1) battlesOut << BattleStats::CsvHeader() << '\n';
  battlesOut << rows;
  battlesOut.close();
  if (!battlesOut) {
    std::fprintf(stderr, "bulwark: cannot write %s\n", battlesFile.c_str());
    return 1;
  }
  // The summary is built from memory with the header put back, since the file of any shard but the
  // first lacks it. It therefore covers this shard's rows alone.
  std::istringstream in(BattleStats::CsvHeader() + '\n' + rows);
  std::string error;
  if (!SweepSummary::Write(in, battlesFile.string(), summaryFile.string(), error)) {
    std::fprintf(stderr, "bulwark: %s\n", error.c_str());
    return 1;
  }
  // Each row ends in a newline, so counting newlines counts battles, even for campaigns, whose
  // number of battles is not known beforehand.
  const size_t battles = static_cast<size_t>(std::count(rows.begin(), rows.end(), '\n'));
  if (campaigns_ > 0)
    std::printf("sweep: %d campaigns (shard %d/%d), %zu battles, in %s\n", count, plan.shard, plan.shards, battles,
                out_.c_str());
  else
    std::printf("sweep: %zu battles of stages %d-%d (shard %d/%d) in %s\n", battles, plan.firstStage, plan.lastStage,
                plan.shard, plan.shards, out_.c_str());
  return 0;
}

}  // namespace app
