/*
 * Condenses a CSV of battles into one row per stage with win rate, its confidence interval and
 * mean battle clock. Columns are found by their header names, so their order does not matter. Rows
 * are tallied in a map keyed by stage, which puts the output in ascending stage order whatever the
 * input order.
 */
#include "app/SweepSummary.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace app {

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream s(line);
  for (std::string cell; std::getline(s, cell, ',');) out.push_back(cell);
  return out;
}

struct Stage {
  int battles = 0, victories = 0, defeats = 0, other = 0;
  double clock = 0.0;
};

}  // namespace

// Wilson score interval at 95 percent, which stays useful for few battles and for rates of 0 or 1.
// For 8 wins in 10 it gives about 0.490 to 0.943, and for 10 in 10 about 0.722 to 1. With no
// battles nothing is known, so the range is 0 to 1.
void SweepSummary::WilsonInterval(int wins, int n, double& low, double& high) {
  if (n <= 0) {
    low = 0.0;
    high = 1.0;
    return;
  }
  constexpr double z = 1.959964;
  const double p = static_cast<double>(wins) / n, z2 = z * z / n;
  const double centre = (p + z2 / 2.0) / (1.0 + z2);
  const double half = z * std::sqrt(p * (1.0 - p) / n + z * z / (4.0 * n * n)) / (1.0 + z2);
  low = std::max(0.0, centre - half);
  high = std::min(1.0, centre + half);
}

bool SweepSummary::Write(const std::string& battlesCsv, const std::string& summaryCsv, std::string& error) {
  std::ifstream in(battlesCsv);
  if (!in) {
    error = fmt::format("cannot read {}", battlesCsv);
    return false;
  }
  return Write(in, battlesCsv, summaryCsv, error);
}

// Here battlesCsv just names the input in error messages; the rows come from the stream, which may
// be text in memory.
bool SweepSummary::Write(std::istream& in, const std::string& battlesCsv, const std::string& summaryCsv,
                         std::string& error) {
  std::string line;
  if (!std::getline(in, line)) {
    error = fmt::format("{} is empty", battlesCsv);
    return false;
  }
  const std::vector<std::string> header = Split(line);
  int stageAt = -1, resultAt = -1, clockAt = -1;
  for (size_t i = 0; i < header.size(); ++i) {
    if (header[i] == "stage") stageAt = static_cast<int>(i);
    if (header[i] == "result") resultAt = static_cast<int>(i);
    if (header[i] == "clock") clockAt = static_cast<int>(i);
  }
  if (stageAt < 0 || resultAt < 0 || clockAt < 0) {
    error = fmt::format("{} line 1: the header lacks stage, result or clock", battlesCsv);
    return false;
  }
  std::map<int, Stage> stages;
  for (int n = 2; std::getline(in, line); ++n) {
    if (line.empty()) continue;
    const std::vector<std::string> cells = Split(line);
    int stage = 0;
    const std::string& s = cells.size() > static_cast<size_t>(stageAt) ? cells[stageAt] : std::string();
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), stage);
    if (cells.size() != header.size() || ec != std::errc() || end != s.data() + s.size()) {
      error = fmt::format("{} line {}: not a row of {} columns starting with a stage", battlesCsv, n, header.size());
      return false;
    }
    Stage& st = stages[stage];
    ++st.battles;
    const std::string& result = cells[resultAt];
    if (result == "victory")
      ++st.victories;
    else if (result == "defeat")
      ++st.defeats;
    else
      ++st.other;
    st.clock += std::strtod(cells[clockAt].c_str(), nullptr);
  }
  // Opened after every row has been accepted, so a malformed row leaves an existing summary
  // untouched.
  std::ofstream out(summaryCsv, std::ios::trunc);
  if (!out) {
    error = fmt::format("cannot write {}", summaryCsv);
    return false;
  }
  out << "stage,battles,victories,defeats,other,win_rate,win_rate_low,win_rate_high,mean_clock\n";
  for (const auto& [stage, st] : stages) {
    double low = 0.0, high = 1.0;
    WilsonInterval(st.victories, st.battles, low, high);
    // A stage enters the map with its first battle, so the divisor is at least 1. Timeouts count
    // as battles: 8 wins, 1 defeat and 1 timeout make 0.8000.
    out << fmt::format("{},{},{},{},{},{:.4f},{:.4f},{:.4f},{:.2f}\n", stage, st.battles, st.victories, st.defeats,
                       st.other, static_cast<double>(st.victories) / st.battles, low, high, st.clock / st.battles);
  }
  return static_cast<bool>(out);
}

}  // namespace app
