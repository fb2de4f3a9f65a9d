/*
 * Parses the stage range and the shard, then cuts the sweep's ordered list of battles into the
 * shard's slice. Each parser changes the plan only once the whole text has proved valid.
 */
#include "app/SweepPlan.h"

#include <charconv>

namespace app {

namespace {
// Reads the characters from `from` up to but not including `to` as one int. An empty range, a
// space, trailing characters or an overflowing number all fail.
bool Whole(const std::string& text, size_t from, size_t to, int& out) {
  if (from >= to) return false;
  const char* first = text.data() + from;
  const char* last = text.data() + to;
  auto [end, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && end == last;
}
}  // namespace

bool SweepPlan::ParseStages(const std::string& text) {
  const size_t dash = text.find('-');
  int a = 0, b = 0;
  if (dash == std::string::npos) {
    if (!Whole(text, 0, text.size(), a)) return false;
    b = a;
  } else if (!Whole(text, 0, dash, a) || !Whole(text, dash + 1, text.size(), b)) {
    return false;
  }
  if (a < 1 || b < a || b > 1000000) return false;
  firstStage = a;
  lastStage = b;
  return true;
}

bool SweepPlan::ParseShard(const std::string& text) {
  const size_t slash = text.find('/');
  int i = 0, n = 0;
  if (slash == std::string::npos || !Whole(text, 0, slash, i) || !Whole(text, slash + 1, text.size(), n)) return false;
  if (n < 1 || i < 1 || i > n) return false;
  shard = i;
  shards = n;
  return true;
}

std::vector<SweepPlan::Battle> SweepPlan::Battles() const {
  const int64_t total = totalBattles();
  // One shard's end is the next one's begin, so nothing is lost or repeated: 10 battles in 3
  // shards give 0-2, 3-5 and 6-9.
  const int64_t begin = total * (shard - 1) / shards, end = total * shard / shards;
  std::vector<Battle> out;
  for (int64_t j = begin; j < end; ++j)
    out.push_back({firstStage + static_cast<int>(j / battlesPerStage), static_cast<int>(j % battlesPerStage)});
  return out;
}

}  // namespace app
