/*
 * Checks the two steps that turn command-line help into a manual page. HelpText::Parse splits one
 * help text into its parts, and ManualPage::Write asks a callback for the help of each command,
 * then fills a troff template with the results. Both work on the sample texts in kHelp, keyed by
 * command path with "" for the program itself, so a change to a sample alters what both tests
 * expect.
 */
#include <gtest/gtest.h>

#include <map>

#include "tools/HelpText.h"
#include "tools/ManualPage.h"

namespace {

// Help texts laid out as the game's command line prints them: a name too long for the
// column (its description on the next line), one that exactly fills it, a nested command.
const std::map<std::string, std::string> kHelp = {
    {"",
     "Game: a small test game.\n"
     "Usage: game [OPTIONS] [SUBCOMMAND]\n"
     "\n"
     "Options:\n"
     "  -h,--help                   Print this help message and exit\n"
     "  --data-dir TEXT             Where the store is (default: ~/.local/share/game)\n"
     "  --scene INT:INT in [0 - 99] Build index to start from\n"
     "\n"
     "Subcommands:\n"
     "  prefs                       Read or change the store\n"
     "\n"
     "Run without a command to play.\n"},
    {"prefs",
     "Read or change the store\n"
     "Usage: game prefs [OPTIONS] SUBCOMMAND\n"
     "\n"
     "Options:\n"
     "  -h,--help                   Print this help message and exit\n"
     "\n"
     "Subcommands:\n"
     "  set                         Store VALUE under KEY\n"
     "\n"
     "Run without a command to play.\n"},
    {"prefs set",
     "Store VALUE under KEY\n"
     "Usage: game prefs set [OPTIONS] KEY VALUE\n"
     "\n"
     "Positionals:\n"
     "  KEY TEXT REQUIRED           The key\n"
     "  VALUE TEXT:{int,float,string} REQUIRED\n"
     "                              The value; put -- before a value that starts with a dash\n"
     "\n"
     "Options:\n"
     "  -h,--help                   Print this help message and exit\n"
     "  --seconds FLOAT:FLOAT in [0 - 3600]\n"
     "                              .5 or more\n"
     "\n"
     "Run without a command to play.\n"},
};

TEST(ManualPageTest, HelpEntriesSplitAtTheDescriptionColumn) {
  const tools::HelpText top = tools::HelpText::Parse(kHelp.at(""));
  EXPECT_EQ(top.description, "Game: a small test game.");
  EXPECT_EQ(top.usage, "game [OPTIONS] [SUBCOMMAND]");
  ASSERT_EQ(top.options.size(), 3u);
  // Descriptions start after 30 characters. Two spaces of indent, this 27-character name and one
  // space make exactly 30, so a parser that looked for a wider gap between name and description
  // would miss the split.
  EXPECT_EQ(top.options[2].name, "--scene INT:INT in [0 - 99]");
  EXPECT_EQ(top.options[2].description, "Build index to start from");
  EXPECT_EQ(top.SubcommandNames(), std::vector<std::string>{"prefs"});
  EXPECT_EQ(top.footer, "Run without a command to play.");

  const tools::HelpText set = tools::HelpText::Parse(kHelp.at("prefs set"));
  ASSERT_EQ(set.positionals.size(), 2u);
  // With its indent this name takes 40 characters, past the description column, so its description
  // comes from the next line.
  EXPECT_EQ(set.positionals[1].name, "VALUE TEXT:{int,float,string} REQUIRED");
  EXPECT_EQ(set.positionals[1].description, "The value; put -- before a value that starts with a dash");
  ASSERT_EQ(set.options.size(), 2u);
  EXPECT_EQ(set.options[1].name, "--seconds FLOAT:FLOAT in [0 - 3600]");
  EXPECT_EQ(set.options[1].description, ".5 or more");
}

TEST(ManualPageTest, ThePageCarriesEveryCommandAndOptionOfTheHelp) {
  // VERSION and DATE come from the map, while the other placeholders are filled from the help
  // texts. kHelp.at throws for an unknown key, so asking for a wrong command path fails the test.
  const std::string page = tools::ManualPage::Write(
      ".TH GAME 6 \"@DATE@\" \"game @VERSION@\"\n.SH NAME\n@NAME@\n.SH SYNOPSIS\n@SYNOPSIS@\n"
      ".SH DESCRIPTION\n@FOOTER@\n.SH OPTIONS\n@OPTIONS@\n.SH COMMANDS\n@COMMANDS@\n.SH FILES\n",
      [](const std::string& command) { return kHelp.at(command); },
      {{"VERSION", "1.2"}, {"DATE", "2026-01-02"}});
  // The description "Game: a small test game." becomes a NAME entry in lower case without its full
  // stop. Subcommands do not repeat -h,--help, and a nested command gets its own heading instead
  // of an entry under its parent. The leading dot of ".5 or more" needs \& or troff would take the
  // line as a request.
  EXPECT_EQ(page,
            ".TH GAME 6 \"2026-01-02\" \"game 1.2\"\n"
            ".SH NAME\ngame \\- a small test game\n"
            ".SH SYNOPSIS\n"
            ".B game\n[OPTIONS] [SUBCOMMAND]\n"
            ".br\n.B game prefs\n[OPTIONS] SUBCOMMAND\n"
            ".br\n.B game prefs set\n[OPTIONS] KEY VALUE\n"
            ".SH DESCRIPTION\nRun without a command to play.\n"
            ".SH OPTIONS\n"
            ".TP\n\\fB\\-h,\\-\\-help\\fR\nPrint this help message and exit\n"
            ".TP\n\\fB\\-\\-data\\-dir\\fR \\fITEXT\\fR\nWhere the store is (default: ~/.local/share/game)\n"
            ".TP\n\\fB\\-\\-scene\\fR \\fIINT:INT in [0 \\- 99]\\fR\nBuild index to start from\n"
            ".SH COMMANDS\n"
            ".SS \"game prefs [OPTIONS] SUBCOMMAND\"\nRead or change the store\n"
            ".SS \"game prefs set [OPTIONS] KEY VALUE\"\nStore VALUE under KEY\n"
            ".TP\n\\fBKEY\\fR \\fITEXT REQUIRED\\fR\nThe key\n"
            ".TP\n\\fBVALUE\\fR \\fITEXT:{int,float,string} REQUIRED\\fR\n"
            "The value; put \\-\\- before a value that starts with a dash\n"
            ".TP\n\\fB\\-\\-seconds\\fR \\fIFLOAT:FLOAT in [0 \\- 3600]\\fR\n\\&.5 or more\n"
            ".SH FILES\n");
}

TEST(ManualPageTest, TroffControlCharactersAreEscaped) {
  // \& is a zero-width character that keeps the dot from starting a request, and \e prints a
  // backslash. The quote is left alone because it is not at the start of the line.
  EXPECT_EQ(tools::ManualPage::Escape(".hidden \\ back 'quote"), "\\&.hidden \\e back 'quote");
  // Hyphens inside ordinary words and ranges stay plain, but in a word that begins with a dash
  // each one is escaped, including the inner one of --long-name.
  EXPECT_EQ(tools::ManualPage::Escape("trench-battle 2-9 (-x, --long-name)"),
            "trench-battle 2-9 (\\-x, \\-\\-long\\-name)");
}

}  // namespace
