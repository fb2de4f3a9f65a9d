#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct BinaryResult {
  int status;  // the exit status, or 128 + the signal that ended it (an abort reads 134)
  std::string err;
};

// Runs the built `bulwark` program in a process of its own, so an abort or a crash shows as
// what it is instead of taking the test with it. `env` adds NAME=VALUE pairs; stdout is dropped.
inline BinaryResult RunBulwarkBinary(std::vector<std::string> args,
                                     std::vector<std::pair<std::string, std::string>> env = {}) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {-1, "pipe failed"};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 2);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    close(pipeFds[0]);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    setenv("ALSOFT_LOGLEVEL", "0", 1);
    args.insert(args.begin(), BULWARK_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(BULWARK_BINARY, argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string err;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  const int status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return {status, err};
}

}  // namespace testing_support
