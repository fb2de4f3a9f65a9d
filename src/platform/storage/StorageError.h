#pragma once
#include <stdexcept>

namespace platform {

// The data directory or the store in it cannot be used. The message names the file
// or directory and says what went wrong; the app prints it and exits non-zero.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform
