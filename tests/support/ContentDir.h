#pragma once
#include <cstdlib>
#include <string>

namespace testing_support {

// The game's content folder: $BULWARK_DATA (ctest sets it), else the source tree's data/.
inline std::string ContentDir() {
  const char* dir = std::getenv("BULWARK_DATA");
  return dir && *dir ? std::string(dir) : std::string(BULWARK_DATA_DIR_DEFAULT);
}

}  // namespace testing_support
