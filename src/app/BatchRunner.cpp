#include "app/BatchRunner.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <vector>

namespace app {

namespace {

struct Worker {
  pid_t pid;
  int fd;
  int index;
  std::string text;
};

void WriteAll(int fd, const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

// The worker's side: run the task, send its text, leave without running this process's
// exit handlers (they belong to the parent: its files, its database).
[[noreturn]] void RunInWorker(const BatchRunner::Task& task, int index, int fd) {
  int status = 0;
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
  WriteAll(fd, text);
  ::close(fd);
  std::fflush(nullptr);
  ::_exit(status);
}

std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) return fmt::format("the worker was killed by signal {}", WTERMSIG(status));
  return fmt::format("the worker exited with status {}", WEXITSTATUS(status));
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
  std::vector<Worker> running;
  std::map<int, Output> finished;  // done but waiting for an earlier task
  int next = 0, emitted = 0, done = 0;
  bool allOk = true;

  auto finish = [&](size_t w, Output out) {
    ::close(running[w].fd);
    int status = 0;
    while (::waitpid(running[w].pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      out.ok = false;
      out.text = out.text.empty() ? HowItEnded(status) : out.text;
    }
    allOk = allOk && out.ok;
    finished.emplace(running[w].index, std::move(out));
    running.erase(running.begin() + static_cast<long>(w));
    ++done;
    if (onProgress) onProgress(done, count);
  };

  bool alongsideDone = !alongside;
  auto runAlongside = [&] {
    alongsideDone = true;
    alongside();
  };
  while (emitted < count) {
    while (static_cast<int>(running.size()) < jobs_ && next < count) {
      int fds[2];
      if (::pipe(fds) != 0) {
        finished.emplace(next, Output{false, fmt::format("cannot start a worker: {}", std::strerror(errno))});
        allOk = false;
        ++next;
        ++done;
        continue;
      }
      std::fflush(nullptr);  // nothing buffered here may be written twice
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        for (const Worker& w : running) ::close(w.fd);
        RunInWorker(task, next, fds[1]);
      }
      ::close(fds[1]);
      if (pid < 0) {
        ::close(fds[0]);
        finished.emplace(next, Output{false, fmt::format("cannot start a worker: {}", std::strerror(errno))});
        allOk = false;
        ++next;
        ++done;
        continue;
      }
      running.push_back({pid, fds[0], next, {}});
      ++next;
    }
    if (!alongsideDone && next >= count && static_cast<int>(running.size()) < jobs_) runAlongside();

    if (!running.empty()) {
      std::vector<pollfd> polls;
      for (const Worker& w : running) polls.push_back({w.fd, POLLIN, 0});
      if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) {
        if (!alongsideDone) runAlongside();
        return false;
      }
      // From the back, so finishing one leaves the indices before it valid.
      for (size_t k = polls.size(); k-- > 0;) {
        if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[65536];
        ssize_t n = ::read(running[k].fd, buf, sizeof buf);
        if (n > 0) {
          running[k].text.append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          Output out{true, std::move(running[k].text)};
          finish(k, std::move(out));
        }
      }
    }

    for (auto it = finished.find(emitted); it != finished.end(); it = finished.find(emitted)) {
      if (onResult) onResult(emitted, it->second);
      finished.erase(it);
      ++emitted;
    }
  }
  if (!alongsideDone) runAlongside();
  return allOk;
}

}  // namespace app
