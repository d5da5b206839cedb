/*
 * Forks, runs the body in the child and decodes its wait status; if fork or wait fails, the
 * default ChildEnd is returned, with neither flag set.
 */
#include "ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

namespace engine::test {

ChildEnd runInChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    ChildEnd end;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return end;
    end.exited = WIFEXITED(status);
    end.exitCode = end.exited ? WEXITSTATUS(status) : -1;
    end.signaled = WIFSIGNALED(status);
    end.signal = end.signaled ? WTERMSIG(status) : 0;
    return end;
}

}  // namespace engine::test
