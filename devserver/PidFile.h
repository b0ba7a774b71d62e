// The pid file of a running survivor-devserver, and the restart that reads
// it: `survivor-devserver restart --pid-file FILE` signals the server named
// there, which starts itself again in place, and waits until it answers.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace devserver {

// One line each: the process id (so that tools that read a plain pid file
// still can), "host port" of the listening address, and a stamp that a
// restarted server writes anew.
struct PidFileRecord {
    pid_t pid = 0;
    std::string host;
    uint16_t port = 0;
    std::string startStamp;
};

// Replaces the file atomically; false, with the reason, on failure.
bool WritePidFile(const std::string& path, const PidFileRecord& record, std::string& error);
bool ReadPidFile(const std::string& path, PidFileRecord& record, std::string& error);
// Removes the file only while it still names that process.
void RemovePidFile(const std::string& path, pid_t pid);
// A stamp that differs from one start of the process to the next.
std::string NewStartStamp();

// Sends the server named in the file SIGHUP and waits until the file names
// a new start of it and its health check answers. The line to print, or
// false with the reason.
bool RestartServer(const std::string& path, std::chrono::milliseconds timeout, std::string& line,
                   std::string& error);

}  // namespace devserver
