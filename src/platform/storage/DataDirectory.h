#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where the game keeps its store: the --data-dir option, else $BULWARK_DATA_DIR,
// else $XDG_DATA_HOME/bulwark, else ~/.local/share/bulwark.
class DataDirectory {
 public:
  // Reads one environment variable; empty counts as unset.
  using Environment = std::function<std::optional<std::string>(const char* name)>;
  static std::optional<std::string> ProcessEnvironment(const char* name);

  // Throws StorageError when nothing names a directory (no option, no variables, no HOME).
  static std::filesystem::path Resolve(std::string_view option, const Environment& env = ProcessEnvironment);

  // Creates the directory when missing and proves a file can be written in it;
  // throws StorageError naming the directory otherwise.
  static void Prepare(const std::filesystem::path& dir);
};

}  // namespace platform
