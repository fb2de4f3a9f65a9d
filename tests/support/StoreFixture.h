#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DiskStore.h"

namespace testing_support {

// PlayerPrefs on a real SQLite file in a fresh directory; Restart() reopens it as a
// relaunched game would.
class StoreFixture : public ::testing::Test {
 protected:
  void Restart() { disk_.Reopen(); }
  std::vector<std::string> Keys() const { return disk_.Keys(); }

  DiskStore disk_;
};

}  // namespace testing_support
