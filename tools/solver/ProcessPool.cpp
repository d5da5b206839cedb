/*
 * Forks one child per job and collects what each writes to its own pipe, with a single poll loop
 * in the parent. A job's life runs from pipe and fork, through reads that cut its output into
 * lines, to the end of the pipe, where the child is reaped and its slot is freed for the next job.
 * Answers are stored by job index, so the order of finishing does not matter.
 */
#include "tools/solver/ProcessPool.h"

#include <chrono>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace solver {
namespace {

// One live child; `pending` holds the start of a line whose newline has not arrived yet.
struct Running {
    size_t job;
    pid_t pid;
    int in;
    std::string pending;
    std::chrono::steady_clock::time_point started;
};

// Only stdout and stderr are redirected, so the job's answer pipe keeps working.
void silenceOutput() {
    int null = open("/dev/null", O_WRONLY);
    if (null < 0) return;
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close(null);
}

// Moves the complete lines of `pending` into `lines`.
void takeLines(std::string& pending, std::vector<std::string>& lines) {
    size_t start = 0;
    for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(pending.substr(start, end - start));
    // The unfinished tail stays for the next read: "ab\ncd" yields "ab" and leaves "cd".
    pending.erase(0, start);
}

}  // namespace

// The loop goes on after a partial write; when write fails, the rest of the line is dropped
// without a report.
void ProcessPool::writeLine(int out, const std::string& line) {
    std::string text = line + "\n";
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = write(out, text.data() + written, text.size() - written);
        if (n <= 0) return;
        written += static_cast<size_t>(n);
    }
}

bool ProcessPool::runChild(const std::function<void()>& work) {
    // Text still buffered by stdio would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        work();
        // No destructors or exit handlers: they belong to the parent's copy of the world.
        _exit(0);
    }
    int status = 0;
    // A signal can interrupt waitpid, so it is called again until the child is reaped.
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<ProcessPool::Answer> ProcessPool::run(const std::vector<Work>& jobs) const {
    std::vector<Answer> answers(jobs.size());
    std::vector<Running> running;
    size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < parallel_) {
            int pipeEnds[2];
            if (pipe(pipeEnds) != 0) {
                answers[next++].crashed = true;
                continue;
            }
            std::fflush(nullptr);
            pid_t pid = fork();
            if (pid == 0) {
                close(pipeEnds[0]);
                // The child inherits the read ends of the jobs already running and has no use for
                // them.
                for (const Running& other : running) close(other.in);
                if (quiet_) silenceOutput();
                jobs[next](pipeEnds[1]);
                _exit(0);
            }
            // The parent must drop its copy of the write end, or read would never report the end
            // of the pipe after the child exits.
            close(pipeEnds[1]);
            if (pid < 0) {
                close(pipeEnds[0]);
                answers[next++].crashed = true;
                continue;
            }
            running.push_back({next++, pid, pipeEnds[0], "", std::chrono::steady_clock::now()});
        }
        std::vector<pollfd> watched;
        for (const Running& job : running) watched.push_back({job.in, POLLIN, 0});
        if (poll(watched.data(), watched.size(), -1) < 0) continue;
        // Going backwards, an erase shifts only entries already handled, so running[i] and
        // watched[i] still belong together.
        for (size_t i = running.size(); i-- > 0;) {
            // A closed pipe may raise only POLLHUP, so any event counts and read tells data from
            // the end.
            if (!watched[i].revents) continue;
            Running& job = running[i];
            char buffer[8192];
            ssize_t n = read(job.in, buffer, sizeof buffer);
            if (n > 0) {
                job.pending.append(buffer, static_cast<size_t>(n));
                takeLines(job.pending, answers[job.job].lines);
                continue;
            }
            close(job.in);
            int status = 0;
            waitpid(job.pid, &status, 0);
            Answer& answer = answers[job.job];
            // Lines received before a crash stay in the answer; a last line without a newline is
            // not among them.
            answer.crashed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
            answer.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - job.started).count();
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return answers;
}

}  // namespace solver
