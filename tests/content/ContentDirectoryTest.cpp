/*
 * Checks where the program looks for its content and in which order. A temporary tree plays the
 * part of an installed program, a source tree and a directory the user names, and each test adds
 * or removes pieces before asking Find for the result. What is found carries both its path and a
 * phrase saying where it came from, and when the search fails a DataError says so.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/ContentDirectory.h"
#include "engine/core/DataError.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// An install tree (prefix/bin/bulwark beside prefix/share/bulwark/data), a source tree's
// data/ and a directory named by the variable, each there or not.
class ContentDirectoryTest : public testing::Test {
 protected:
  // The install's data directory is left out here, so a test that wants one calls Install first.
  void SetUp() override {
    fs::create_directories(dir_ / "prefix/bin");
    fs::create_directories(dir_ / "source/data");
    fs::create_directories(dir_ / "asked");
  }
  void Install() { fs::create_directories(dir_ / "prefix/share/bulwark/data"); }
  // No file is created at this path. Only its position counts, as the installed data is sought
  // relative to it, under share beside bin.
  fs::path exe() const { return dir_ / "prefix/bin/bulwark"; }
  fs::path source() const { return dir_ / "source/data"; }
  testing_support::TempDir dir_;
};

TEST_F(ContentDirectoryTest, TheVariableComesFirstThenTheInstallThenTheSourceTree) {
  Install();
  const std::string asked = (dir_ / "asked").string();
  const auto named = content::ContentDirectory::Find(asked.c_str(), exe(), source());
  EXPECT_EQ(named.path(), dir_ / "asked");
  EXPECT_EQ(named.origin(), "from $BULWARK_DATA");

  const auto installed = content::ContentDirectory::Find("", exe(), source());
  EXPECT_EQ(installed.path(), dir_ / "prefix/share/bulwark/data");
  EXPECT_EQ(installed.Describe(),
            (dir_ / "prefix/share/bulwark/data").string() + " (installed with the program)");

  // With the install gone and no variable given, the source tree is the only place left.
  fs::remove_all(dir_ / "prefix/share");
  const auto developer = content::ContentDirectory::Find(nullptr, exe(), source());
  EXPECT_EQ(developer.path(), source());
  EXPECT_EQ(developer.origin(), "source tree");
}

TEST_F(ContentDirectoryTest, AMissingDirectoryIsReportedNotReplaced) {
  // An installed copy and the source tree are both there to fall back on, so the error below shows
  // that neither is used in place of the named directory.
  Install();
  // A variable naming nothing is a mistake to point out, not a reason to read other content.
  const std::string wrong = (dir_ / "typo").string();
  try {
    content::ContentDirectory::Find(wrong.c_str(), exe(), source());
    ADD_FAILURE() << "a missing $BULWARK_DATA was accepted";
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find(wrong), std::string::npos) << e.what();
  }
  // Nothing anywhere: the message lists where it looked.
  fs::remove_all(dir_ / "prefix/share");
  fs::remove_all(source());
  try {
    content::ContentDirectory::Find(nullptr, exe(), source());
    ADD_FAILURE() << "no content was found, yet no error";
  } catch (const engine::DataError& e) {
    // The message must give both places searched and also the name of the variable, which tells
    // the user how to point the program elsewhere.
    const std::string what = e.what();
    EXPECT_NE(what.find((dir_ / "prefix/share/bulwark/data").string()), std::string::npos) << what;
    EXPECT_NE(what.find(source().string()), std::string::npos) << what;
    EXPECT_NE(what.find("BULWARK_DATA"), std::string::npos) << what;
  }
}

}  // namespace
