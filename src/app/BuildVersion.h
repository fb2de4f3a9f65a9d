#pragma once

namespace app {

// The game's version as the build found it ("0.1.0+git201.g1a2b3c4"); written at build
// time by cmake/BuildVersion.cmake.
const char* BuildVersion();

}  // namespace app
