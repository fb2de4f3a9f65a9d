/*
 * Settles which directory the game's content is read from by trying the candidates in a fixed
 * order and taking the first that is a directory. ForThisProgram only gathers the inputs from the
 * running process and Find does the choosing, so Find can be given any inputs. A failed search
 * ends in an exception, so no object is ever made for a missing directory.
 */
#include "content/ContentDirectory.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/DataError.h"

namespace fs = std::filesystem;

namespace content {

namespace {
// The install layout: bin/bulwark beside share/bulwark/data.
constexpr const char* kInstalledFromBin = "../share/bulwark/data";

// The error_code overload turns a failed lookup into false instead of a filesystem exception.
bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}
}  // namespace

ContentDirectory::ContentDirectory(fs::path path, std::string origin)
    : path_(std::move(path)), origin_(std::move(origin)) {}

ContentDirectory ContentDirectory::ForThisProgram() {
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  return Find(std::getenv("BULWARK_DATA"), ec ? fs::path() : executable, BULWARK_DATA_DIR_DEFAULT);
}

ContentDirectory ContentDirectory::Find(const char* variable, const fs::path& executable,
                                        const fs::path& sourceTree) {
  if (variable && *variable) {
    // Asked for by name: a wrong value is an error, not a reason to read other content.
    if (!IsDirectory(variable))
      throw engine::DataError(std::string("BULWARK_DATA is set to ") + variable +
                              ", which is not a directory");
    return {fs::path(variable), "from $BULWARK_DATA"};
  }
  // For /usr/bin/bulwark this gives /usr/share/bulwark/data. An empty executable leaves the
  // candidate empty, which IsDirectory rejects.
  const fs::path installed =
      executable.empty() ? fs::path() : (executable.parent_path() / kInstalledFromBin).lexically_normal();
  if (IsDirectory(installed)) return {installed, "installed with the program"};
  if (IsDirectory(sourceTree)) return {sourceTree, "source tree"};
  std::string tried = installed.empty() ? std::string() : installed.string() + " and ";
  throw engine::DataError("cannot find the game's content: looked in " + tried + sourceTree.string() +
                          "; reinstall the game or set BULWARK_DATA to its data directory");
}

std::string ContentDirectory::Describe() const { return path_.string() + " (" + origin_ + ")"; }

}  // namespace content
