#pragma once
#include <functional>
#include <string>

namespace app {

// Runs independent tasks in worker processes and hands back each task's output text, in
// task order, as soon as it and every task before it are done. The workers are forked from
// this process as it stands when Run is called, so a task sees what was set up before and
// nothing the parent does meanwhile. A worker takes one task after another (a fresh process
// per task would pay again for every page it writes), so a task must leave nothing behind that
// changes a later one, as tasks played one after another in this process must; a worker that
// dies is replaced. A task must not touch files or connections it shares with the parent
// except through what it returns.
class BatchRunner {
 public:
  struct Output {
    bool ok = true;    // false when the worker failed; `text` then says how
    std::string text;  // what the task returned
  };
  using Task = std::function<std::string(int index)>;
  using OnResult = std::function<void(int index, const Output& output)>;
  using OnProgress = std::function<void(int done, int total)>;

  // At most `jobs` workers at a time (at least one).
  explicit BatchRunner(int jobs);

  // Runs tasks 0..count-1 and returns whether every one succeeded. `alongside`, when given,
  // runs once in this process as soon as every task has had a worker and one of them is
  // done, on the core that worker leaves, while the rest finish; results keep their order.
  bool Run(int count, const Task& task, const OnResult& onResult, const OnProgress& onProgress = {},
           const std::function<void()>& alongside = {}) const;

  // The cores this process may run on.
  static int DefaultJobs();

 private:
  int jobs_;
};

}  // namespace app
