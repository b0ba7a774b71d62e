#include "platform/io/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace platform {

namespace {

// How long a stopped program may take to end on SIGTERM before it is killed.
constexpr int PROCESS_STOP_GRACE_MS = 3000;

std::string ProcessErrorText(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// The argv of posix_spawn; points into the strings, which outlive it.
std::vector<char*> ProcessArgv(const std::string& program, std::vector<std::string>& arguments,
                               std::string& programCopy) {
    programCopy = program;
    std::vector<char*> argv;
    argv.push_back(programCopy.data());
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

void CloseProcessFd(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

int ExitStatusOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for the child, retrying on interruption; false when it is not ours
// to wait for.
bool WaitForProcess(pid_t pid, int& status) {
    for (;;) {
        if (waitpid(pid, &status, 0) == pid)
            return true;
        if (errno != EINTR)
            return false;
    }
}

}  // namespace

ProcessResult Process::Run(const std::string& program, const std::vector<std::string>& arguments,
                           std::string_view input) {
    ProcessResult result;
    // The input goes over a socket pair rather than a pipe: a program that
    // exits without reading it then costs an EPIPE, not this process's life
    // (send with MSG_NOSIGNAL raises no SIGPIPE).
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) {
        result.error = ProcessErrorText("cannot run " + program, errno);
        return result;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        result.error = ProcessErrorText("cannot run " + program, errno);
        CloseProcessFd(in[0]);
        CloseProcessFd(in[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> args = arguments;
    std::string programCopy;
    std::vector<char*> argv = ProcessArgv(program, args, programCopy);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    CloseProcessFd(in[1]);
    CloseProcessFd(out[1]);
    if (spawned != 0) {
        result.error = ProcessErrorText("cannot run " + program, spawned);
        CloseProcessFd(in[0]);
        CloseProcessFd(out[0]);
        return result;
    }
    result.started = true;

    // Writes the input and reads the output together, so a program that
    // answers before it has read everything cannot stall either side.
    size_t written = 0;
    if (input.empty())
        shutdown(in[0], SHUT_WR);
    bool lineDone = false;
    while (out[0] >= 0) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {in[0], POLLOUT, 0}};
        const bool writing = in[0] >= 0 && written < input.size();
        if (poll(fds, writing ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (writing && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = send(in[0], input.data() + written, input.size() - written,
                                   MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                written += static_cast<size_t>(n);
            // A program that does not take its input is told so by EOF.
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                written = input.size();
            if (written == input.size())
                shutdown(in[0], SHUT_WR);
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buffer[4096];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                CloseProcessFd(out[0]);
                break;
            }
            // Only the first line is kept; the rest is read and dropped.
            for (ssize_t i = 0; i < n && !lineDone; ++i) {
                if (buffer[i] == '\n')
                    lineDone = true;
                else
                    result.firstLine.push_back(buffer[i]);
            }
        }
    }
    CloseProcessFd(out[0]);
    CloseProcessFd(in[0]);
    if (!result.firstLine.empty() && result.firstLine.back() == '\r')
        result.firstLine.pop_back();
    int status = 0;
    if (!WaitForProcess(pid, status)) {
        result.error = ProcessErrorText("cannot wait for " + program, errno);
        return result;
    }
    result.exitCode = ExitStatusOf(status);
    if (WIFSIGNALED(status))
        result.error = program + " ended on signal " + std::to_string(WTERMSIG(status));
    return result;
}

Process Process::Start(const std::string& program, const std::vector<std::string>& arguments,
                       std::string& error, const std::string& outputFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    std::vector<std::string> args = arguments;
    std::string programCopy;
    std::vector<char*> argv = ProcessArgv(program, args, programCopy);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = ProcessErrorText("cannot run " + program, spawned);
        return {};
    }
    return Process(pid);
}

Process::Process(Process&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_exitCode(other.m_exitCode) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        Stop();
        m_pid = std::exchange(other.m_pid, -1);
        m_exitCode = other.m_exitCode;
    }
    return *this;
}

bool Process::Running() {
    if (m_pid <= 0)
        return false;
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == 0)
        return true;
    m_exitCode = done == m_pid ? ExitStatusOf(status) : -1;
    m_pid = -1;
    return false;
}

void Process::Stop() {
    if (!Running())
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < PROCESS_STOP_GRACE_MS; waited += 10) {
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done != 0) {
            m_exitCode = done == m_pid ? ExitStatusOf(status) : -1;
            m_pid = -1;
            return;
        }
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    kill(m_pid, SIGKILL);
    WaitForProcess(m_pid, status);
    m_exitCode = -1;
    m_pid = -1;
}

std::string Process::CommandLine(const std::string& program,
                                 const std::vector<std::string>& arguments) {
    auto shown = [](const std::string& a) {
        if (!a.empty() && a.find_first_of(" \t\"'\\") == std::string::npos)
            return a;
        std::string quoted = "\"";
        for (char c : a) {
            if (c == '"' || c == '\\')
                quoted.push_back('\\');
            quoted.push_back(c);
        }
        quoted.push_back('"');
        return quoted;
    };
    std::string line = shown(program);
    for (const std::string& a : arguments) {
        line.push_back(' ');
        line += shown(a);
    }
    return line;
}

}  // namespace platform
