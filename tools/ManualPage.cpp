/*
 * Builds a troff page by walking the program's help texts and filling a template's markers. Write
 * parses the top-level help, then Command asks for the help of each subcommand and recurses into
 * its own, adding to both strings of one Sections, so a parent comes before its children in each.
 * Help text passes through Escape before it is added, while `values` go in raw. A help text
 * without a usage line ends the run with an exception.
 */
#include "tools/ManualPage.h"

#include <stdexcept>
#include <vector>

#include "tools/HelpText.h"

namespace tools {

namespace {

// "--stage INT:POSITIVE" -> the flag in bold, its value type in italics.
std::string EntryName(const std::string& name) {
  const size_t space = name.find(' ');
  std::string out = "\\fB" + ManualPage::Escape(name.substr(0, space)) + "\\fR";
  if (space != std::string::npos) out += " \\fI" + ManualPage::Escape(name.substr(space + 1)) + "\\fR";
  return out;
}

void Entries(std::string& out, const std::vector<HelpText::Entry>& entries, bool skipHelp) {
  for (const HelpText::Entry& e : entries) {
    // Only the program's own options keep this entry; Command leaves it out of each subsection.
    if (skipHelp && e.name == "-h,--help") continue;
    out += ".TP\n" + EntryName(e.name) + "\n" + ManualPage::Escape(e.description) + "\n";
  }
}

void Synopsis(std::string& out, const std::string& usage) {
  const size_t space = usage.find(' ');
  // Commands are the words before the first bracket or capital: "bulwark prefs set".
  size_t end = space;
  // "bulwark prefs set [OPTIONS] KEY" stops at "[OPTIONS]", so "bulwark prefs set" is bold and the
  // rest plain. If no word stops it, end becomes npos and the whole usage is bold.
  while (end != std::string::npos) {
    const size_t next = usage.find(' ', end + 1);
    const std::string word =
        usage.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
    if (word.empty() || word[0] == '[' || (word[0] >= 'A' && word[0] <= 'Z')) break;
    end = next;
  }
  if (!out.empty()) out += ".br\n";
  out += ".B " + ManualPage::Escape(usage.substr(0, end)) + "\n";
  if (end != std::string::npos) out += ManualPage::Escape(usage.substr(end + 1)) + "\n";
}

struct Sections {
  std::string synopsis, commands;
};

void Command(Sections& s, const ManualPage::HelpOf& helpOf, const std::string& path, int depth) {
  // Top-level commands have depth 1, so a path of five words throws. This also ends the recursion
  // if every path answers with the same subcommands.
  if (depth > 4) throw std::runtime_error("commands nest deeper than 4 at \"" + path + "\"");
  const HelpText h = HelpText::Parse(helpOf(path));
  if (h.usage.empty()) throw std::runtime_error("the help of \"" + path + "\" has no Usage line");
  Synopsis(s.synopsis, h.usage);
  s.commands += ".SS \"" + ManualPage::Escape(h.usage) + "\"\n" + ManualPage::Escape(h.description) + "\n";
  Entries(s.commands, h.positionals, true);
  Entries(s.commands, h.options, true);
  for (const std::string& sub : h.SubcommandNames()) Command(s, helpOf, path + " " + sub, depth + 1);
}

void Replace(std::string& page, const std::string& key, const std::string& value) {
  const std::string marker = "@" + key + "@";
  // The search resumes after the inserted value, so a value that contains its own marker cannot
  // loop forever.
  for (size_t at = page.find(marker); at != std::string::npos; at = page.find(marker, at + value.size()))
    page.replace(at, marker.size(), value);
}

// Drops the newline a placeholder's line would otherwise leave twice.
std::string Block(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

std::string ManualPage::Escape(std::string_view text) {
  std::string out;
  // Whether dashes are escaped is settled by a word's first character and holds to the next
  // separator: "--dry-run" gets all three escaped, "well-known" none. The comma separates too, so
  // "-h,--help" counts as two option words.
  bool wordStart = true, optionWord = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 0 && (c == '.' || c == '\'')) out += "\\&";
    if (wordStart) optionWord = c == '-';
    if (c == '\\')
      out += "\\e";
    else if (c == '-' && optionWord)
      out += "\\-";
    else
      out += c;
    wordStart = c == ' ' || c == '(' || c == ',' || c == '[' || c == '|';
  }
  return out;
}

std::string ManualPage::Write(const std::string& page, const HelpOf& helpOf,
                              const std::map<std::string, std::string>& values) {
  const HelpText top = HelpText::Parse(helpOf(""));
  if (top.usage.empty()) throw std::runtime_error("the program's help has no Usage line");
  const std::string program = top.usage.substr(0, top.usage.find(' '));
  // "Bulwark: Defend the keep." yields "Defend the keep"; without a ": " the whole description is
  // used.
  std::string summary = top.description.substr(
      top.description.find(": ") == std::string::npos ? 0 : top.description.find(": ") + 2);
  if (!summary.empty() && summary.back() == '.') summary.pop_back();

  Sections s;
  Synopsis(s.synopsis, top.usage);
  for (const std::string& sub : top.SubcommandNames()) Command(s, helpOf, sub, 1);
  std::string options;
  Entries(options, top.options, false);

  std::string out = page;
  // These go in before any help text, so help that happens to contain "@DATE@" is not filled from
  // them.
  for (const auto& [key, value] : values) Replace(out, key, value);
  Replace(out, "NAME", Escape(program) + " \\- " + Escape(summary));
  Replace(out, "SYNOPSIS", Block(s.synopsis));
  Replace(out, "OPTIONS", Block(options));
  Replace(out, "COMMANDS", Block(s.commands));
  Replace(out, "FOOTER", Escape(top.footer));
  return out;
}

}  // namespace tools
