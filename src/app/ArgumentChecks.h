#pragma once
#include <string>

namespace CLI {
class Validator;
}

namespace app {

// Checks shared by the commands, so every number and path on the command line is refused
// the same way (exit status 2) before any work starts.

// A number that parses, is finite and lies within [minimum, maximum]. CLI11's own range
// check lets NaN through, and a huge value would overflow the frame counts.
CLI::Validator FiniteWithin(double minimum, double maximum);

// A whole number from 0 to 2^64 - 1 written in digits: CLI11 alone wraps "-1" and
// saturates a number too long to fit.
CLI::Validator SeedNumber();

// A non-empty text: an empty --data-dir must not quietly mean the default.
CLI::Validator NotEmpty();

// Whether a file can be written at `path` (a regular file or nothing yet, in a folder that
// exists and takes new files). Leaves no file behind. Empty when it can, else the reason.
std::string CannotWrite(const std::string& path);

// Reads every file of the game's content and registers the scenes. Empty when all is
// well, else one message naming the file, the field, the value and what is allowed.
std::string LoadGameContent(const std::string& contentDir);

}  // namespace app
