#pragma once
#include <string>

namespace app {

// What `bulwark --version` prints: the version, then the content directory in use and
// how it was chosen (or why none was found), so a player can tell which install runs.
std::string VersionReport();

}  // namespace app
