#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace app {

// Plays jobs in worker processes forked from this one (each has the whole game as it is
// set up here, and its own globals): each worker takes the next job not yet taken and sends
// one line of text back per job. One worker plays them here, in order, without forking.
class ForkPool {
 public:
  // A job's result: one line, no newline in it.
  using Job = std::function<std::string(size_t index)>;
  using Done = std::function<void(size_t index, const std::string& line)>;

  // Calls `done` in this process as results arrive. False with `error` set when a worker
  // could not start or died before it finished.
  static bool Run(size_t jobs, int workers, const Job& job, const Done& done, std::string& error);
};

}  // namespace app
