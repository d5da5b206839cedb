/*
 * Runs the runner, behind an optional wrapper command, as a child process and collects its output,
 * exit code and peak memory.
 */
#include "RunnerProcess.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

RunnerResult runRunner(const std::vector<std::string>& arguments, const std::vector<std::string>& wrapper,
                       const std::vector<std::string>& unsetVariables) {
    std::vector<std::string> command = wrapper;
    command.push_back(ZORVEL_RUNNER);
    command.insert(command.end(), arguments.begin(), arguments.end());
    // The pointers lead into command's strings, which must not change from here on.
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    RunnerResult result;
    if (pipe(pipeFds) != 0) return result;
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        for (const std::string& name : unsetVariables) unsetenv(name.c_str());
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // While the parent holds a write end, read would never see the end of the output.
    close(pipeFds[1]);
    char buffer[4096];
    // Reading comes before wait4, since a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    result.peakKilobytes = usage.ru_maxrss;
    // -1 if a signal ended it.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
