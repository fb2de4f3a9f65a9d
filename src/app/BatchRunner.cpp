#include "app/BatchRunner.h"

#include <fmt/format.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <vector>

namespace app {

namespace {

// What a worker sends back for each task: this header, then `length` bytes of text.
struct Frame {
  int32_t index;
  int32_t status;  // 0: the task returned; 1: it threw, and the text says what
  uint64_t length;
};

struct Worker {
  pid_t pid;
  int commands;   // we write task numbers here; closing it tells the worker to leave
  int results;    // frames come back here
  int task = -1;  // the task it is on, -1 when idle
  std::string received;
};

bool WriteAll(int fd, const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::read(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The worker's side: take task numbers until the parent closes the line, run each and send
// its text, then leave without running this process's exit handlers (they belong to the
// parent: its files, its database).
[[noreturn]] void WorkerLoop(const BatchRunner::Task& task, int commands, int results) {
  for (int32_t index; ReadAll(commands, &index, sizeof index);) {
    int32_t status = 0;
    std::string text;
    try {
      text = task(index);
    } catch (const std::exception& e) {
      text = e.what();
      status = 1;
    } catch (...) {
      text = "an unknown exception";
      status = 1;
    }
    const Frame frame{index, status, text.size()};
    if (!WriteAll(results, &frame, sizeof frame) || !WriteAll(results, text.data(), text.size())) break;
  }
  std::fflush(nullptr);
  ::_exit(0);
}

std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) return fmt::format("the worker was killed by signal {}", WTERMSIG(status));
  return fmt::format("the worker exited with status {}", WEXITSTATUS(status));
}

int Reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

BatchRunner::BatchRunner(int jobs) : jobs_(std::max(1, jobs)) {}

int BatchRunner::DefaultJobs() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

bool BatchRunner::Run(int count, const Task& task, const OnResult& onResult, const OnProgress& onProgress,
                      const std::function<void()>& alongside) const {
  std::vector<Worker> workers;
  std::map<int, Output> finished;  // done but waiting for an earlier task
  int next = 0, emitted = 0, done = 0;
  bool allOk = true;

  auto record = [&](int index, Output out) {
    allOk = allOk && out.ok;
    finished.emplace(index, std::move(out));
    ++done;
    if (onProgress) onProgress(done, count);
  };
  auto fail = [&](int index, std::string why) { record(index, Output{false, std::move(why)}); };

  // A worker is forked from this process as it stands; it keeps none of the other workers'
  // lines open, or they would never see their own close.
  auto start = [&]() -> bool {
    // The task numbers go over a socket: a send to a worker that died fails (MSG_NOSIGNAL)
    // instead of killing this process, whose own output keeps its usual broken-pipe end.
    int commands[2], results[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, commands) != 0) return false;
    if (::pipe(results) != 0) {
      ::close(commands[0]);
      ::close(commands[1]);
      return false;
    }
    std::fflush(nullptr);  // nothing buffered here may be written twice
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(commands[1]);
      ::close(results[0]);
      for (const Worker& w : workers) {
        ::close(w.commands);
        ::close(w.results);
      }
      WorkerLoop(task, commands[0], results[1]);
    }
    ::close(commands[0]);
    ::close(results[1]);
    if (pid < 0) {
      ::close(commands[1]);
      ::close(results[0]);
      return false;
    }
    workers.push_back({pid, commands[1], results[0], -1, {}});
    return true;
  };
  // Takes the worker out: it has left, or is told to by closing its line.
  auto retire = [&](size_t w) -> int {
    ::close(workers[w].commands);
    ::close(workers[w].results);
    const int status = Reap(workers[w].pid);
    workers.erase(workers.begin() + static_cast<long>(w));
    return status;
  };
  auto give = [&](Worker& w) -> bool {
    const int32_t index = next;
    ssize_t sent;
    do sent = ::send(w.commands, &index, sizeof index, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(sizeof index)) return false;
    w.task = next++;
    return true;
  };

  bool alongsideDone = !alongside;
  while (emitted < count) {
    // Keep up to `jobs` workers, each on a task while there are tasks to hand out.
    while (static_cast<int>(workers.size()) < jobs_ && next < count) {
      if (!start()) {
        fail(next++, fmt::format("cannot start a worker: {}", std::strerror(errno)));
        continue;
      }
      if (!give(workers.back())) {
        retire(workers.size() - 1);
        fail(next++, "cannot reach the worker");
      }
    }
    for (size_t w = workers.size(); w-- > 0;)
      if (workers[w].task < 0) {
        if (next < count) {
          if (!give(workers[w])) {
            retire(w);
            fail(next++, "cannot reach the worker");
          }
        } else {
          retire(w);  // nothing left for it: its core comes free
        }
      }
    if (!alongsideDone && next >= count && static_cast<int>(workers.size()) < jobs_) {
      alongsideDone = true;
      alongside();
    }

    if (!workers.empty()) {
      std::vector<pollfd> polls;
      for (const Worker& w : workers) polls.push_back({w.results, POLLIN, 0});
      if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) {
        for (size_t w = workers.size(); w-- > 0;) retire(w);
        if (!alongsideDone) alongside();
        return false;
      }
      // From the back, so retiring one leaves the indices before it valid.
      for (size_t k = polls.size(); k-- > 0;) {
        if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        Worker& w = workers[k];
        char buf[65536];
        const ssize_t n = ::read(w.results, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
          w.received.append(buf, static_cast<size_t>(n));
          Frame frame;
          while (w.received.size() >= sizeof frame) {
            std::memcpy(&frame, w.received.data(), sizeof frame);
            if (w.received.size() < sizeof frame + frame.length) break;
            Output out{frame.status == 0, w.received.substr(sizeof frame, frame.length)};
            w.received.erase(0, sizeof frame + frame.length);
            w.task = -1;
            record(frame.index, std::move(out));
          }
          continue;
        }
        // The worker is gone: whatever it was on failed with it.
        const int task = w.task;
        const int status = retire(k);
        if (task >= 0) fail(task, HowItEnded(status));
      }
    }

    for (auto it = finished.find(emitted); it != finished.end(); it = finished.find(emitted)) {
      if (onResult) onResult(emitted, it->second);
      finished.erase(it);
      ++emitted;
    }
  }
  for (size_t w = workers.size(); w-- > 0;) retire(w);
  if (!alongsideDone) alongside();
  return allOk;
}

}  // namespace app
