/*
 * Checks how the data directory is chosen and then made ready for use. Resolve picks a path from
 * the command-line option and an environment lookup passed in as a function, so the cases never
 * touch the real environment. Prepare works on the disk, creating what is missing and throwing a
 * StorageError that names a path it cannot use.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/storage/DataDirectory.h"
#include "platform/storage/StorageError.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::DataDirectory;

struct Resolution {
  const char* option;
  std::map<std::string, std::string> env;
  const char* expected;
};

TEST(DataDirectoryTest, TheOptionWinsThenTheGameVariableThenXdgThenHome) {
  const std::vector<Resolution> cases = {
      {"/opt/d", {{"BULWARK_DATA_DIR", "/b"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/opt/d"},
      {"", {{"BULWARK_DATA_DIR", "/b"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/b"},
      {"", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/bulwark"},
      {"", {{"HOME", "/h"}}, "/h/.local/share/bulwark"},
      // Empty counts as unset; a relative XDG_DATA_HOME is ignored.
      {"", {{"BULWARK_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/bulwark"},
      {"", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}, "/h/.local/share/bulwark"},
      {"relative/dir", {{"HOME", "/h"}}, "relative/dir"},
  };
  for (const Resolution& c : cases) {
    // A missing name gives nullopt while a variable set to "" gives an empty string, so the table
    // can test both forms of unset.
    auto env = [&](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(DataDirectory::Resolve(c.option, env), fs::path(c.expected)) << "option \"" << c.option << "\"";
  }
  auto nothing = [](const char*) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_THROW(DataDirectory::Resolve("", nothing), platform::StorageError);
}

TEST(DataDirectoryTest, PrepareCreatesMissingDirectoriesAndRefusesOnesItCannotWrite) {
  testing_support::TempDir dir;
  fs::path nested = dir / "a" / "b" / "bulwark";
  DataDirectory::Prepare(nested);
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(fs::is_empty(nested)) << "the write probe must not be left behind";

  std::ofstream(dir / "file") << "x";
  // The first path exists but is not a directory; the second cannot be created because its parent
  // is a regular file.
  for (const fs::path& bad : {dir / "file", dir / "file" / "sub"}) {
    try {
      DataDirectory::Prepare(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const platform::StorageError& e) {
      EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
    }
  }
}

}  // namespace
