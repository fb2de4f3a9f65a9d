/*
 * Picks the directory for the game's data and checks that it is usable. Resolve only computes a
 * path from the option and the environment, while Prepare touches the disk, so a resolved path
 * still has to go through Prepare.
 */
#include "platform/storage/DataDirectory.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/storage/StorageError.h"

namespace platform {

namespace fs = std::filesystem;

std::optional<std::string> DataDirectory::ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// The first usable source wins. With no option or BULWARK_DATA_DIR, XDG_DATA_HOME=data is relative
// and skipped, so HOME=/home/u gives /home/u/.local/share/bulwark.
fs::path DataDirectory::Resolve(std::string_view option, const Environment& env) {
  if (!option.empty()) return fs::path(option);
  auto get = [&](const char* name) -> std::optional<std::string> {
    auto value = env(name);
    // Repeats the empty check because a caller may pass its own env function that returns empty
    // strings.
    if (value && value->empty()) return std::nullopt;
    return value;
  };
  if (auto dir = get("BULWARK_DATA_DIR")) return fs::path(*dir);
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (auto xdg = get("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg) / "bulwark";
  if (auto home = get("HOME")) return fs::path(*home) / ".local" / "share" / "bulwark";
  throw StorageError(
      "cannot choose a data directory: HOME is not set; pass --data-dir DIR or set BULWARK_DATA_DIR");
}

void DataDirectory::Prepare(const fs::path& dir) {
  std::error_code ec;
  // Missing parents are created too, and an existing directory is no error.
  fs::create_directories(dir, ec);
  if (ec) {
    throw StorageError(fmt::format("cannot create the data directory {}: {}", dir.string(), ec.message()));
  }
  if (!fs::is_directory(dir, ec)) {
    throw StorageError(fmt::format("the data directory {} is not a directory", dir.string()));
  }
  // Permission bits do not tell the whole story (read-only mounts, running as root),
  // so write a file for real.
  fs::path probe = dir / fmt::format(".write-test-{}", ::getpid());
  // The process id in the name keeps two running copies from sharing a probe file.
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Saved at once, because later calls while building the message may change errno.
    int err = errno;
    throw StorageError(
        fmt::format("cannot write in the data directory {}: {}", dir.string(), std::strerror(err)));
  }
  ::close(fd);
  ::unlink(probe.c_str());
}

}  // namespace platform
