#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tools {

// Writes a troff manual page from a template and the program's own --help texts, so the
// page says what the program says. The template's placeholders:
//   @NAME@      "prog \- summary", from the program's description "Prog: summary."
//   @SYNOPSIS@  the usage of the program and of every command
//   @OPTIONS@   the program's options
//   @COMMANDS@  a subsection per command (nested ones too) with its text and options
//   @FOOTER@    the program's help footer
// and any key of `values` (@VERSION@, @DATE@, ...), put in as they stand.
class ManualPage {
 public:
  // Answers the --help output of a command path: "" the program, "sim", "prefs set".
  using HelpOf = std::function<std::string(const std::string& command)>;

  static std::string Write(const std::string& page, const HelpOf& helpOf,
                           const std::map<std::string, std::string>& values);
  // Text made safe for troff: backslashes, a leading '.' or '\'', and the dashes of
  // words that start with one (options), which must print as hyphen-minus.
  static std::string Escape(std::string_view text);
};

}  // namespace tools
