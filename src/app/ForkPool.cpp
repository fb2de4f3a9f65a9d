/*
 * Spreads numbered jobs over forked workers and hands each job's text to `done` in the parent, in
 * the order the results arrive. Workers draw job numbers from a counter in shared memory and write
 * each result to their own pipe as the number, a tab, the text and a newline. The parent polls the
 * pipes until all have closed, then reaps the workers and checks the number of results. A job's
 * text must not contain a newline, since that ends a record.
 */
#include "app/ForkPool.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace app {

namespace {

// One write may take only part of the text, so it goes on from `done`; a write interrupted by a
// signal is tried again.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Workers take the next job from a counter they share, so a long battle holds up one worker only.
using Counter = std::atomic<size_t>;
// An atomic that falls back on a lock may keep that lock in memory private to each process.
static_assert(Counter::is_always_lock_free, "the shared job counter must work across processes");

// fetch_add gives each number to one worker only. Every worker draws one number too many before it
// stops, so 10 jobs and 3 workers leave the counter at 13.
[[noreturn]] void Work(int fd, size_t jobs, Counter& next, const ForkPool::Job& job) {
  for (size_t i = next.fetch_add(1); i < jobs; i = next.fetch_add(1))
    if (!WriteAll(fd, fmt::format("{}\t{}\n", i, job(i)))) std::_Exit(3);
  ::close(fd);
  // _Exit runs no exit handlers and is not bound to flush, so buffered output is written here
  // first.
  std::fflush(nullptr);
  std::_Exit(0);
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;
};

}  // namespace

bool ForkPool::Run(size_t jobs, int workers, const Job& job, const Done& done, std::string& error) {
  // Runs in this process without forking, so here the results come in job order.
  if (workers <= 1 || jobs <= 1) {
    for (size_t i = 0; i < jobs; ++i) done(i, job(i));
    return true;
  }
  const size_t n = std::min(static_cast<size_t>(workers), jobs);
  // The mapping must be shared: an ordinary variable would be copied by fork, and each worker
  // would then run every job.
  void* shared = ::mmap(nullptr, sizeof(Counter), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    error = fmt::format("cannot share the job counter: {}", std::strerror(errno));
    return false;
  }
  Counter* next = new (shared) Counter(0);
  struct Unmap {
    void* p;
    ~Unmap() { ::munmap(p, sizeof(Counter)); }
  } unmap{shared};
  std::vector<Worker> pool(n);
  std::fflush(nullptr);  // nothing buffered is written twice by the children
  for (size_t w = 0; w < n; ++w) {
    int fds[2];
    if (::pipe(fds) != 0) {
      error = fmt::format("cannot start worker {}: {}", w + 1, std::strerror(errno));
      return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      error = fmt::format("cannot start worker {}: {}", w + 1, std::strerror(errno));
      return false;
    }
    if (pid == 0) {
      ::close(fds[0]);
      // The child inherits the read ends of the earlier workers' pipes, which only the parent
      // should hold.
      for (size_t other = 0; other < w; ++other) ::close(pool[other].fd);
      Work(fds[1], jobs, *next, job);
    }
    ::close(fds[1]);
    // With the parent's copy of the write end closed, the pipe reports its end once the worker
    // exits; the loop below relies on that to finish.
    pool[w] = {pid, fds[0], {}};
  }

  size_t received = 0;
  std::vector<pollfd> polls;
  std::vector<Worker*> polled;
  for (;;) {
    polls.clear();
    polled.clear();
    for (Worker& w : pool)
      if (w.fd >= 0) {
        polls.push_back({w.fd, POLLIN, 0});
        polled.push_back(&w);
      }
    if (polls.empty()) break;
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t p = 0; p < polls.size(); ++p) {
      if (polls[p].revents == 0) continue;
      Worker& w = *polled[p];
      char buffer[4096];
      const ssize_t got = ::read(w.fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ::close(w.fd);
        w.fd = -1;
        continue;
      }
      w.pending.append(buffer, static_cast<size_t>(got));
      // A read can end in the middle of a record: "3\tabc\n7\tde" delivers job 3 with "abc" and
      // keeps "7\tde" for the next read.
      for (size_t nl; (nl = w.pending.find('\n')) != std::string::npos;) {
        const std::string line = w.pending.substr(0, nl);
        w.pending.erase(0, nl + 1);
        const size_t tab = line.find('\t');
        done(std::strtoull(line.c_str(), nullptr, 10), tab == std::string::npos ? std::string() : line.substr(tab + 1));
        ++received;
      }
    }
  }
  bool ok = true;
  for (size_t w = 0; w < pool.size(); ++w) {
    int status = 0;
    ::waitpid(pool[w].pid, &status, 0);
    // A signal or a nonzero status, such as 3 after a failed write, fails the run; `error` names
    // the first such worker, while results already passed to `done` stay delivered.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      if (ok) error = fmt::format("worker {} stopped before its battles were done", w + 1);
      ok = false;
    }
  }
  if (ok && received != jobs) {
    error = fmt::format("{} of {} results came back", received, jobs);
    ok = false;
  }
  return ok;
}

}  // namespace app
