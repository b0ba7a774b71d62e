// Other programs run from the game's developer tools: always from a program
// path and an argument vector, never through a shell, so an argument with
// blanks or quotes reaches the program as it is. Failures are reported in
// the result, never thrown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform {

// How a program run to its end went.
struct ProcessResult {
    // False when the program could not be run at all; error says why.
    bool started = false;
    // Its exit status; -1 when it ended on a signal or was not run.
    int exitCode = -1;
    // The first line of its standard output without the line break; empty
    // when it wrote none.
    std::string firstLine;
    std::string error;

    bool Succeeded() const { return started && exitCode == 0; }
};

// A program started without waiting for it. Stopping it, or letting the
// handle go, ends it (SIGTERM, then SIGKILL after a grace time) and reaps
// it, so no child outlives its owner unnoticed.
class Process {
public:
    // Runs the program, writes the input to its standard input and closes
    // it, reads its standard output to the end and waits for it to exit.
    // Its standard error is this process's. Blocks the calling thread.
    static ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments,
                             std::string_view input);
    // Starts the program with its standard input empty and its outputs this
    // process's, or both written to outputFile (created or emptied) when one
    // is named; an empty handle, with the reason in error, when it could not
    // be started.
    static Process Start(const std::string& program, const std::vector<std::string>& arguments,
                         std::string& error, const std::string& outputFile = {});

    Process() = default;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { Stop(); }

    // False for an empty handle and once the program has ended (it is then
    // reaped and its exit status kept).
    bool Running();
    pid_t Pid() const { return m_pid; }
    // The exit status once it ended by itself; -1 before or after a signal.
    int ExitCode() const { return m_exitCode; }
    // Ends the program if it still runs and waits for it.
    void Stop();

    // The argument vector as one line for the log: arguments with blanks or
    // quotes are shown quoted. Only for reading; nothing runs it.
    static std::string CommandLine(const std::string& program,
                                   const std::vector<std::string>& arguments);

private:
    explicit Process(pid_t pid) : m_pid(pid) {}

    pid_t m_pid = -1;
    int m_exitCode = -1;
};

}  // namespace platform
