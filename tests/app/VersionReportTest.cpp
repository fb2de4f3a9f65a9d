#include "app/VersionReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/BuildVersion.h"

namespace {

// Sets BULWARK_DATA for one test and puts back what was there.
class VersionReportTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("BULWARK_DATA");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
  }
  void TearDown() override {
    if (hadOld_) setenv("BULWARK_DATA", old_.c_str(), 1);
    else unsetenv("BULWARK_DATA");
  }
  bool hadOld_ = false;
  std::string old_;
};

TEST_F(VersionReportTest, NamesTheVersionAndTheContentInUseOrWhyThereIsNone) {
  setenv("BULWARK_DATA", BULWARK_DATA_DIR_DEFAULT, 1);
  EXPECT_EQ(app::VersionReport(), std::string("bulwark ") + app::BuildVersion() + "\ncontent: " +
                                      BULWARK_DATA_DIR_DEFAULT + " (from $BULWARK_DATA)");
  // A test program is not installed: it falls back to the source tree.
  unsetenv("BULWARK_DATA");
  EXPECT_NE(app::VersionReport().find(std::string("\ncontent: ") + BULWARK_DATA_DIR_DEFAULT + " (source tree)"),
            std::string::npos)
      << app::VersionReport();
  setenv("BULWARK_DATA", "/no/such/content", 1);
  EXPECT_NE(app::VersionReport().find("\ncontent: none: BULWARK_DATA is set to /no/such/content"), std::string::npos)
      << app::VersionReport();
}

}  // namespace
