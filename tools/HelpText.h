#pragma once
#include <string>
#include <vector>

namespace tools {

// One command's --help output as the game's command-line parser lays it out: a
// description, "Usage: ...", then "Positionals:", "Options:" and "Subcommands:"
// blocks of two-column entries, then a footer.
struct HelpText {
  struct Entry {
    std::string name;         // "--stage INT:POSITIVE", "sim"
    std::string description;  // may be empty
  };
  std::string description;
  std::string usage;  // without "Usage: "
  std::vector<Entry> positionals, options, subcommands;
  std::string footer;

  static HelpText Parse(const std::string& text);
  // The first word of each subcommand entry: the names to ask --help of.
  std::vector<std::string> SubcommandNames() const;
};

}  // namespace tools
