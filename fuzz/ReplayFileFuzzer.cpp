// Any text as a replay file: read into a replay or refused with ReplayError, never a crash.
// Seeds carry @VERSION@ where the build's version goes, so they stay playable by every build;
// whatever reads must write and read back with the same steps.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/BuildVersion.h"
#include "app/ReplayFile.h"

namespace {

// Two files in memory, made once per process and removed at exit.
struct Scratch {
  std::string in = Path("in"), again = Path("again");
  ~Scratch() {
    std::remove(in.c_str());
    std::remove(again.c_str());
  }
  static std::string Path(const char* what) {
    return std::string("/dev/shm/bulwark-fuzz-replay-") + std::to_string(getpid()) + "-" + what;
  }
};

void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  const std::string mark = "@VERSION@";
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
    text.replace(at, mark.size(), app::BuildVersion());
  static const Scratch scratch;
  const std::string& path = scratch.in;
  const std::string& again = scratch.again;
  Write(path, text);
  app::Replay replay;
  try {
    replay = app::ReadReplay(path);
  } catch (const app::ReplayError&) {
    return 0;
  }
  {
    app::ReplayWriter writer(again, replay.header);
    for (const auto& step : replay.steps) writer.Add(step);
    if (replay.endFrame >= 0) writer.Finish(replay.endFrame);
  }
  const app::Replay reread = app::ReadReplay(again);
  if (reread.steps.size() != replay.steps.size() || reread.endFrame != replay.endFrame ||
      reread.header.seed != replay.header.seed || reread.header.prefs.size() != replay.header.prefs.size())
    std::abort();
  for (size_t i = 0; i < replay.steps.size(); ++i)
    if (reread.steps[i].frame != replay.steps[i].frame || reread.steps[i].kind != replay.steps[i].kind) std::abort();
  return 0;
}
