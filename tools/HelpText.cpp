#include "tools/HelpText.h"

#include <map>
#include <sstream>
#include <vector>

namespace tools {

namespace {
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
void Append(std::string& to, const std::string& more) {
  if (more.empty()) return;
  if (!to.empty()) to += ' ';
  to += more;
}

// Entries are "  NAME", padded to a fixed column, then the description; a NAME too long
// for the column puts its description on the next line, indented to the column. The
// column is the one most descriptions start at.
size_t DescriptionColumn(const std::string& text) {
  std::map<size_t, int> starts;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("  ", 0) != 0 || line.size() < 3) continue;
    const size_t gap = line[2] == ' ' ? 0 : line.find("  ", 2);
    if (gap == std::string::npos) continue;
    const size_t start = line.find_first_not_of(' ', gap);
    if (start != std::string::npos) ++starts[start];
  }
  size_t best = 0;
  int count = 0;
  for (const auto& [column, n] : starts)
    if (n > count) best = column, count = n;
  return best;
}

}  // namespace

HelpText HelpText::Parse(const std::string& text) {
  HelpText h;
  const size_t column = DescriptionColumn(text);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  auto continues = [&](size_t i) {
    return i < lines.size() && column > 0 && lines[i].size() > column &&
           lines[i].find_first_not_of(' ') == column;
  };
  std::vector<Entry>* block = nullptr;
  bool afterUsage = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("Usage: ", 0) == 0) {
      h.usage = Trim(line.substr(7));
      afterUsage = true;
    } else if (!afterUsage) {
      Append(h.description, Trim(line));
    } else if (line == "Positionals:") {
      block = &h.positionals;
    } else if (line == "Options:") {
      block = &h.options;
    } else if (line == "Subcommands:") {
      block = &h.subcommands;
    } else if (line.empty()) {
      block = nullptr;
    } else if (!block) {
      Append(h.footer, Trim(line));
    } else if (continues(i)) {
      if (!block->empty()) Append(block->back().description, Trim(line));
    } else {
      // A name that runs past the column is alone on its line; its description follows.
      const bool split = !continues(i + 1) && line.size() > column && line[column - 1] == ' ';
      block->push_back({Trim(split ? line.substr(0, column) : line), split ? Trim(line.substr(column)) : ""});
    }
  }
  return h;
}

std::vector<std::string> HelpText::SubcommandNames() const {
  std::vector<std::string> names;
  for (const Entry& e : subcommands) names.push_back(e.name.substr(0, e.name.find(' ')));
  return names;
}

}  // namespace tools
