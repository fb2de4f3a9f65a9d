#pragma once
#include <stdexcept>

namespace engine {

// Bad outside input (a data file, a stored value). The message names the file and the field.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
