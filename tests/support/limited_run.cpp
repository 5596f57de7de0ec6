/*
 * Forks, points the child's stdout and stderr at two pipes and executes the binary; the parent
 * drains both pipes to their end and only then reaps the child for its exit code.
 */
#include "support/limited_run.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hangar::test {

RunOutcome RunHangar(const std::vector<std::string>& args, std::optional<rlim_t> fileSizeLimit) {
  std::vector<char*> argv{const_cast<char*>(HANGAR_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2], err[2];
  if (pipe(out) != 0) return {};
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    if (dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0) _exit(126);
    close(out[0]);
    close(err[0]);
    if (fileSizeLimit) {
      const rlimit limit{*fileSizeLimit, *fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    execv(HANGAR_BINARY, argv.data());
    _exit(127);
  }
  // While the parent held these write ends, read would never report end of file and the loop would
  // not finish.
  close(out[1]);
  close(err[1]);
  RunOutcome run;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  // Polls both pipes together, since draining one first could deadlock once the child fills the
  // other.
  for (int open = 2; open > 0;) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        // poll ignores negative descriptors.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  // Signal 9 gives 128 + 9 = 137.
  run.exitCode = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace hangar::test
