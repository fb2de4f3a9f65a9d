#pragma once
#include <iosfwd>
#include <string>

namespace app {

// summary.csv from battles.csv: per stage the battles, the results, the win rate with its
// 95 % interval (Wilson's, which stays inside 0..1 for few battles) and the mean clock.
class SweepSummary {
 public:
  // False with `error` naming the file and line when battles.csv cannot be read.
  static bool Write(const std::string& battlesCsv, const std::string& summaryCsv, std::string& error);
  // The same from rows in a stream, `name` naming it in messages.
  static bool Write(std::istream& battles, const std::string& name, const std::string& summaryCsv, std::string& error);
  // The 95 % interval of `wins` out of `n`.
  static void WilsonInterval(int wins, int n, double& low, double& high);
};

}  // namespace app
