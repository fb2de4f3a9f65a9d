#include "app/SimBatch.h"

#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/BatchRunner.h"
#include "app/SimCommand.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/AnalyticsClient.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

std::string PartPath(const std::string& trace, int battle) { return fmt::format("{}.battle{}", trace, battle); }

using StoreEntries = std::vector<std::pair<std::string, engine::PrefValue>>;

// Runs in a worker: the store becomes a private copy of the entries the batch started from
// (the parent's database connection is not ours to use, and the parent may be playing a
// battle of its own meanwhile), the trace goes to a file of the battle's own.
std::string PlayInWorker(const SimOptions& options, const StoreEntries& start, int battle) {
  static engine::MemoryPreferenceStore copy;
  copy.DeleteAll();
  for (const auto& [key, value] : start) copy.Set(key, value);
  engine::PlayerPrefs::SetStore(&copy);
  engine::AnalyticsClient::SetSink(nullptr);
  if (!options.trace.empty()) {
    std::string error;
    if (!engine::Trace::Open(PartPath(options.trace, battle), &error)) throw std::runtime_error(error);
  }
  const BattleOutcome o = RunHeadlessBattle(options, battle);
  engine::Trace::Close();
  return EncodeOutcome(o, options.json);
}

// Moves a worker's trace into the batch's, in battle order.
void TakeTracePart(const SimOptions& options, int battle) {
  if (options.trace.empty()) return;
  const std::string part = PartPath(options.trace, battle);
  {
    std::ifstream in(part, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    engine::Trace::WriteRaw(text.str());
  }
  std::error_code ignored;
  std::filesystem::remove(part, ignored);
}

void ShowProgress(int done, int total, Clock::time_point start) {
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const double rate = elapsed > 0.0 ? done / elapsed : 0.0;
  const double left = rate > 0.0 ? (total - done) / rate : 0.0;
  std::fprintf(stderr, "\r%d of %d battles, %.1f a second, %.0f s left   ", done, total, rate, left);
  if (done == total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

void SimSummary::Add(const BattleOutcome& o) {
  if (o.result == "victory")
    ++wins;
  else if (o.result == "defeat")
    ++losses;
  else if (o.result == "timeout")
    ++timeouts;
  else
    ++others;
  clockSum += o.clock;
}

std::string SimSummary::Line() const {
  const int battles = wins + losses + timeouts + others;
  const double mean = battles > 0 ? clockSum / battles : 0.0;
  const double speed = wallSeconds > 0.0 ? clockSum / wallSeconds : 0.0;
  std::string line = fmt::format("{} battles: {} wins, {} losses, {} timeouts", battles, wins, losses, timeouts);
  if (others > 0) line += fmt::format(", {} left early", others);
  line += fmt::format(", mean clock {:.2f}s, {:.0f}x real time", mean, speed);
  return line;
}

std::string EncodeOutcome(const BattleOutcome& o, bool json) {
  return fmt::format("{} {:a}\n{}", o.result, o.clock, FormatOutcome(o, json));
}

bool DecodeOutcome(const std::string& text, BattleOutcome& o, std::string& line) {
  const size_t newline = text.find('\n');
  if (newline == std::string::npos) return false;
  std::istringstream in(text.substr(0, newline));
  std::string clock;
  if (!(in >> o.result >> clock)) return false;
  char* end = nullptr;
  o.clock = std::strtof(clock.c_str(), &end);
  line = text.substr(newline + 1);
  return end && *end == '\0';
}

int PlaySimBatch(const SimOptions& options, platform::MixRecorder* recorder,
                 const std::function<void(int)>& beforeBattle) {
  const int jobs = options.jobs > 0 ? options.jobs : BatchRunner::DefaultJobs();
  const bool progress = options.battles > 1 && ::isatty(STDERR_FILENO);
  const Clock::time_point begun = Clock::now();
  SimSummary summary;
  auto print = [&](const BattleOutcome& o, const std::string& line) {
    summary.Add(o);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };

  int status = 0;
  if (jobs == 1 || options.battles == 1 || recorder) {
    for (int i = 0; i < options.battles; ++i) {
      BattleOutcome o;
      try {
        if (beforeBattle) beforeBattle(i);
        o = RunHeadlessBattle(options, i, recorder);
      } catch (const std::exception& e) {
        // Content changed under us, or a store write failed: one message, never an abort.
        engine::SceneManager::Unload();
        std::fprintf(stderr, "bulwark: %s\n", e.what());
        return 1;
      }
      print(o, FormatOutcome(o, options.json));
      if (progress) ShowProgress(i + 1, options.battles, begun);
    }
  } else {
    // The last battle plays here, on the core the first worker to finish leaves, so the store
    // is left as a batch in one process leaves it. Its trace waits in a part file of its own
    // until every worker's part is in.
    const int last = options.battles - 1;
    const StoreEntries start = engine::PlayerPrefs::Store().Entries();
    BattleOutcome lastOutcome;
    std::string lastError;
    auto playLast = [&] {
      try {
        if (!options.trace.empty()) {
          engine::Trace::Close();
          std::string error;
          if (!engine::Trace::Open(PartPath(options.trace, last), &error)) throw std::runtime_error(error);
        }
        if (beforeBattle) beforeBattle(last);
        lastOutcome = RunHeadlessBattle(options, last, recorder);
      } catch (const std::exception& e) {
        // Content changed under us, or a store write failed: one message, never an abort.
        engine::SceneManager::Unload();
        lastError = e.what();
      }
      if (!options.trace.empty()) {
        engine::Trace::Close();
        std::string error;
        if (!engine::Trace::Open(options.trace, &error, true) && lastError.empty()) lastError = error;
      }
    };
    BatchRunner runner(jobs);
    runner.Run(
        last, [&](int i) { return PlayInWorker(options, start, i); },
        [&](int i, const BatchRunner::Output& out) {
          BattleOutcome o;
          std::string line;
          TakeTracePart(options, i);
          if (!out.ok || !DecodeOutcome(out.text, o, line)) {
            std::fprintf(stderr, "bulwark: battle %d could not be played: %s\n", i + 1, out.text.c_str());
            status = 1;
            return;
          }
          print(o, line);
        },
        [&](int done, int) {
          if (progress) ShowProgress(done, options.battles, begun);
        },
        playLast);
    TakeTracePart(options, last);
    if (!lastError.empty()) {
      std::fprintf(stderr, "bulwark: %s\n", lastError.c_str());
      return 1;
    }
    print(lastOutcome, FormatOutcome(lastOutcome, options.json));
    if (progress) ShowProgress(options.battles, options.battles, begun);
  }
  summary.wallSeconds = std::chrono::duration<double>(Clock::now() - begun).count();
  std::fprintf(stderr, "%s\n", summary.Line().c_str());
  return status;
}

}  // namespace app
