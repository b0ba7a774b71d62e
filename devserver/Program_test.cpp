// The survivor-devserver program itself, run as a child process: how it
// stops on a signal, and how it restarts in place.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devserver/PidFile.h"
#include "platform/io/Process.h"

namespace {

// A running survivor-devserver whose standard error the test reads.
class Program {
public:
    // Runs the program with its standard error on a pipe. If the pipe or the fork fails, m_err or
    // m_pid keeps -1, which Started reports.
    explicit Program(std::vector<std::string> args) {
        // Built before the fork: the child only calls what is safe there.
        args.insert(args.begin(), SURVIVOR_DEVSERVER_PROGRAM);
        // These pointers lead into the strings of args, so args must not change from here on.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            execv(argv[0], argv.data());
            // _exit, not exit: the child holds copies of the test's stdio buffers and exit
            // handlers, which must not run twice.
            _exit(127);
        }
        // While the parent held this write end open, the read in StopWith would never see the end
        // of the output, and every stop would run into its deadline.
        close(fds[1]);
        m_err = fds[0];
    }

    ~Program() {
        // Kills a child that a failed assertion left running. Once it is reaped its id may belong
        // to another process, so it must not be signalled again.
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_err >= 0)
            close(m_err);
    }

    // Sends the signal and waits for the exit; the exit code, -1 when it
    // did not end by itself within 10 s.
    int StopWith(int signal) {
        kill(m_pid, signal);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Output is drained while waiting, because a child blocked on a full pipe could not exit.
        // The end of the output is taken as the sign that the child is ending, and the time left
        // is worked out anew each round so that steady output cannot stretch the 10 s.
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{m_err, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return -1;
            char buffer[4096];
            const ssize_t n = read(m_err, buffer, sizeof buffer);
            if (n <= 0)
                break;
            m_output.append(buffer, static_cast<size_t>(n));
        }
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_reaped = true;
        // A child ended by the signal itself, rather than by its own exit, also gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool Started() const { return m_pid > 0 && m_err >= 0; }
    pid_t Pid() const { return m_pid; }
    // Filled only by StopWith, so it is empty until then.
    const std::string& Output() const { return m_output; }

private:
    pid_t m_pid = -1;
    int m_err = -1;
    bool m_reaped = false;
    std::string m_output;
};

// A loopback port that was free a moment ago (0 when none was found); with
// connect set, whether a connection to it is taken instead.
uint16_t LoopbackPort(uint16_t port, bool connect) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    auto* a = reinterpret_cast<sockaddr*>(&address);
    // Binding port 0 lets the kernel choose, and getsockname writes its choice into address. When
    // connecting, address keeps the port passed in, so a non-zero result means that something
    // listens there.
    bool ok = connect ? ::connect(fd, a, length) == 0
                      : bind(fd, a, length) == 0 && getsockname(fd, a, &length) == 0;
    close(fd);
    return ok ? ntohs(address.sin_port) : 0;
}

// Tries for about 10 s, plus the time done itself takes. A condition that came true is asked once
// more by the return, so it must hold when repeated.
bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i)
        usleep(10'000);
    return done();
}

TEST(ProgramTest, SigtermStopsTheServerWithOneLineUnlessQuiet) {
    struct Case {
        bool quiet;
        const char* lastLine;  // of standard error
    };
    for (const Case& c : {Case{false, "[devserver] Stopped on SIGTERM\n"}, Case{true, ""}}) {
        SCOPED_TRACE(c.quiet ? "quiet" : "logging");
        const uint16_t port = LoopbackPort(0, false);
        ASSERT_NE(port, 0);
        std::vector<std::string> args = {"--port", std::to_string(port), "--db", ":memory:"};
        if (c.quiet)
            args.push_back("--quiet");
        Program program(args);
        ASSERT_TRUE(program.Started());
        // The signal has to wait until the server is up: before a handler is in place, SIGTERM
        // would end the process by default and StopWith would return -1.
        ASSERT_TRUE(Eventually([&] { return LoopbackPort(port, true) != 0; })) << program.Output();
        EXPECT_EQ(program.StopWith(SIGTERM), 0) << program.Output();
        const std::string& out = program.Output();
        // The search starts before the final line break, to find the one that ends the line
        // before. For "A\nB\n" it starts at 2, finds 1, and the text from 2 on is "B\n". Any
        // output leaves a last line that is not empty, so the quiet case demands none at all.
        const size_t end = out.size() > 1 ? out.rfind('\n', out.size() - 2) : std::string::npos;
        EXPECT_EQ(out.substr(end == std::string::npos ? 0 : end + 1), c.lastLine) << out;
    }
}

TEST(ProgramTest, RestartStartsTheServerAgainInPlaceAndWaitsUntilItAnswers) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("devserver_restart_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string pidFile = (dir / "server.pid").string();
    const uint16_t port = LoopbackPort(0, false);
    ASSERT_NE(port, 0);
    Program program({"--port", std::to_string(port), "--db", (dir / "server.db").string(),
                     "--pid-file", pidFile});
    ASSERT_TRUE(program.Started());
    devserver::PidFileRecord before;
    std::string error;
    // The file appears only some time after the fork, and until then reading it fails.
    ASSERT_TRUE(Eventually([&] { return devserver::ReadPidFile(pidFile, before, error); }));
    EXPECT_EQ(before.pid, program.Pid());
    EXPECT_EQ(before.host, "127.0.0.1");
    EXPECT_EQ(before.port, port);

    // What a developer tool runs: the program from an argument vector.
    const platform::ProcessResult restarted = platform::Process::Run(
        SURVIVOR_DEVSERVER_PROGRAM, {"restart", "--pid-file", pidFile}, "exit\n");
    EXPECT_EQ(restarted.exitCode, 0) << restarted.error;
    EXPECT_EQ(restarted.firstLine, "survivor-devserver restarted: process " +
                                       std::to_string(program.Pid()) +
                                       " listening on 127.0.0.1:" + std::to_string(port));
    devserver::PidFileRecord after;
    ASSERT_TRUE(devserver::ReadPidFile(pidFile, after, error)) << error;
    // The same process id with a new stamp is what shows a restart in place, not a second server.
    EXPECT_EQ(after.pid, before.pid);
    EXPECT_NE(after.startStamp, before.startStamp);
    EXPECT_NE(LoopbackPort(port, true), 0);

    // The child is still the one forked above, and its pipe outlived the restart, so the output
    // collected now covers both starts.
    EXPECT_EQ(program.StopWith(SIGTERM), 0) << program.Output();
    const std::string& out = program.Output();
    EXPECT_NE(out.find("Restarting on SIGHUP"), std::string::npos) << out;
    const size_t first = out.find("Listening on");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("Listening on", first + 1), std::string::npos) << out;
    // A server that stopped leaves no pid file naming it.
    EXPECT_FALSE(fs::exists(pidFile));

    struct Failure {
        std::vector<std::string> arguments;
        const char* because;
    };
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program reads it.
    std::ofstream(dir / "other.pid") << "not a pid file\n";
    // The first case relies on the stop above having removed the pid file. Each case must start,
    // fail by its exit code and leave the first line empty, so that a caller cannot take the
    // failure for a restart.
    for (const Failure& f :
         {Failure{{"restart", "--pid-file", pidFile}, "pid file gone with its server"},
          Failure{{"restart", "--pid-file", (dir / "other.pid").string()}, "foreign file"},
          Failure{{"restart"}, "no pid file named"}}) {
        SCOPED_TRACE(f.because);
        const platform::ProcessResult r =
            platform::Process::Run(SURVIVOR_DEVSERVER_PROGRAM, f.arguments, "");
        EXPECT_TRUE(r.started) << r.error;
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.firstLine, "");
    }
    fs::remove_all(dir);
}

}  // namespace

namespace {

// A start time that is not a UTC time stops the program before it listens,
// with the option named.
TEST(ProgramTest, AClockStartThatIsNotAUtcTimeIsRefused) {
    // The date has the right shape but names month 13, so checking the form alone would not catch
    // it.
    Program program({"--port", "0", "--db", ":memory:", "--clock-start", "2027-13-01T00:00:00Z"});
    ASSERT_TRUE(program.Started());
    // Signal 0 is never delivered, so this only waits for the program to end by itself; the 1 is
    // its own exit code.
    EXPECT_EQ(program.StopWith(0), 1);
    EXPECT_NE(program.Output().find("--clock-start: '2027-13-01T00:00:00Z'"), std::string::npos)
        << program.Output();
}

}  // namespace
