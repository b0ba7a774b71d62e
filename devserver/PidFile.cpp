/*
 * Writes, reads and removes the small text file through which another process finds a running
 * server, and drives a restart with it. RestartServer reads the file, signals the process named
 * there, then polls the same file until its start stamp changes and an HTTP request is answered.
 * The file may be read while it is being replaced, so the writer swaps it in by rename and the
 * reader checks the fields before it hands out a record.
 */
#include "devserver/PidFile.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace devserver {

namespace {

// The loopback address of a server listening on every address.
std::string ReachableHost(const std::string& host) {
    if (host == "0.0.0.0")
        return "127.0.0.1";
    if (host == "::")
        return "::1";
    return host;
}

// One plain GET of /healthcheck; true when it answered 200.
bool HealthCheckAnswers(const std::string& host, uint16_t port) {
    sockaddr_storage address{};
    socklen_t length = 0;
    const std::string reachable = ReachableHost(host);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    // Only numeric addresses parse here: a name such as "localhost" fails both attempts and gives
    // false without a lookup. Both pointers view the same storage, so only the family that parsed
    // is filled in.
    if (inet_pton(AF_INET, reachable.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        length = sizeof *v4;
    } else if (inet_pton(AF_INET6, reachable.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        length = sizeof *v6;
    } else {
        return false;
    }
    const int fd = socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
        const std::string request =
            "GET /healthcheck HTTP/1.1\r\nHost: " + reachable + "\r\nConnection: close\r\n\r\n";
        // Without MSG_NOSIGNAL a peer that has already closed would raise SIGPIPE and end this
        // process.
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            std::string reply;
            char buffer[512];
            pollfd p{fd, POLLIN, 0};
            // Only the status line matters, so reading stops at the first line end. A reply may
            // come in pieces, say "HTTP/1.1 2" and then "00 OK\r\n", and each piece is waited for
            // up to 2 s.
            while (reply.find("\r\n") == std::string::npos && poll(&p, 1, 2000) > 0) {
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                reply.append(buffer, static_cast<size_t>(n));
            }
            ok = reply.rfind("HTTP/1.1 200", 0) == 0;
        }
    }
    close(fd);
    return ok;
}

}  // namespace

bool WritePidFile(const std::string& path, const PidFileRecord& record, std::string& error) {
    // The temporary file lies beside the target, so the rename stays on one file system and a
    // reader sees either the old record or the new one, never half of one.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << record.pid << "\n"
            << record.host << " " << record.port << "\n"
            << record.startStamp << "\n";
        // Buffered text may fail only when it is flushed, so the flush must come before the check.
        out.flush();
        if (!out) {
            error = "cannot write the pid file " + temporary;
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write the pid file " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ReadPidFile(const std::string& path, PidFileRecord& record, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the pid file " + path;
        return false;
    }
    // Filled apart and moved out only when valid: on failure the caller's record stays as it was.
    PidFileRecord read;
    long long pid = 0;
    unsigned port = 0;
    // The port is read into a wider type so that 70000 is refused instead of being cut to 4464. A
    // pid of zero or below must not pass, because kill would take it for a process group.
    if (!(in >> pid >> read.host >> port >> read.startStamp) || pid <= 0 || port == 0 ||
        port > 65535) {
        error = "the pid file " + path + " is not one survivor-devserver wrote";
        return false;
    }
    read.pid = static_cast<pid_t>(pid);
    read.port = static_cast<uint16_t>(port);
    record = std::move(read);
    return true;
}

void RemovePidFile(const std::string& path, pid_t pid) {
    PidFileRecord record;
    std::string ignored;
    // If another process has since written its own record, the pids differ and its file stays.
    if (ReadPidFile(path, record, ignored) && record.pid == pid)
        std::remove(path.c_str());
}

std::string NewStartStamp() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::to_string(now.tv_sec) + "." + std::to_string(now.tv_nsec);
}

bool RestartServer(const std::string& path, std::chrono::milliseconds timeout, std::string& line,
                   std::string& error) {
    PidFileRecord before;
    if (!ReadPidFile(path, before, error))
        return false;
    if (kill(before.pid, SIGHUP) != 0) {
        error = "cannot signal process " + std::to_string(before.pid) + ": " + std::strerror(errno);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Signal 0 delivers nothing and only probes. Just ESRCH means the process is gone; another
        // error, such as EPERM, still means it exists.
        if (kill(before.pid, 0) != 0 && errno == ESRCH) {
            error = "the server ended instead of starting again";
            return false;
        }
        PidFileRecord now;
        std::string ignored;
        // The old stamp means the restart has not got as far as writing the file; an unreadable
        // file is likewise waited out rather than reported.
        if (!ReadPidFile(path, now, ignored) || now.startStamp == before.startStamp)
            continue;
        // A restart in place keeps the process id, so a new stamp under another id belongs to a
        // different server.
        if (now.pid != before.pid) {
            error = "the pid file now names another process (" + std::to_string(now.pid) + ")";
            return false;
        }
        if (HealthCheckAnswers(now.host, now.port)) {
            line = "survivor-devserver restarted: process " + std::to_string(now.pid) +
                   " listening on " + now.host + ":" + std::to_string(now.port);
            return true;
        }
    }
    error = "the server did not answer again within " +
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) +
            " s";
    return false;
}

}  // namespace devserver
