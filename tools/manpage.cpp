// Writes the game's manual page from a troff template and the game's own --help texts,
// asked of the built program, so the page and the program cannot say different things.
//   manpage PROGRAM TEMPLATE OUT VERSION_FILE
// VERSION_FILE holds the version on its first line and the date on its second.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/ManualPage.h"

namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string HelpOf(const std::string& program, const std::string& command) {
  const std::string line = Quote(program) + (command.empty() ? "" : " " + command) + " --help";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + line);
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
  const int status = ::pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(line + " failed");
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: manpage PROGRAM TEMPLATE OUT VERSION_FILE\n");
    return 2;
  }
  const std::string program = argv[1], out = argv[3];
  try {
    std::ifstream in(argv[2]);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[2]);
    std::stringstream page;
    page << in.rdbuf();
    std::ifstream versionFile(argv[4]);
    std::string version, date;
    if (!std::getline(versionFile, version) || !std::getline(versionFile, date))
      throw std::runtime_error(std::string("cannot read the version and date from ") + argv[4]);
    const std::string text = tools::ManualPage::Write(
        page.str(), [&](const std::string& command) { return HelpOf(program, command); },
        {{"VERSION", version}, {"DATE", date}});
    const std::string temp = out + ".tmp";
    std::ofstream(temp) << text;
    std::filesystem::rename(temp, out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "manpage: %s\n", e.what());
    return 1;
  }
  return 0;
}
