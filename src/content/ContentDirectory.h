#pragma once
#include <filesystem>
#include <string>

namespace content {

// Where the game's content (data/) is read from, and why that one: $BULWARK_DATA when
// set, else share/bulwark/data installed beside the program (../share/bulwark/data from
// its bin/), else the data/ of the source tree a developer build came from.
// (Not the player's store: that is platform::DataDirectory.)
class ContentDirectory {
 public:
  // The one this program uses. Throws engine::DataError naming every place tried
  // when none holds content.
  static ContentDirectory ForThisProgram();

  // The lookup itself. `variable` is $BULWARK_DATA (null or empty when unset),
  // `executable` the running program's file, `sourceTree` the developer build's data/.
  static ContentDirectory Find(const char* variable, const std::filesystem::path& executable,
                               const std::filesystem::path& sourceTree);

  const std::filesystem::path& path() const { return path_; }
  // How it was chosen: "from $BULWARK_DATA", "installed with the program", "source tree".
  const std::string& origin() const { return origin_; }
  // "<path> (<origin>)", for --version and the developer panel.
  std::string Describe() const;

 private:
  ContentDirectory(std::filesystem::path path, std::string origin);

  std::filesystem::path path_;
  std::string origin_;
};

}  // namespace content
