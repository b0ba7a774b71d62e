// survivor-devserver: the local game server for development and tests. See
// the README for its options.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "devserver/DevServer.h"
#include "devserver/PidFile.h"
#include "devserver/ServerClock.h"

namespace {

// `survivor-devserver restart --pid-file FILE`: one line on standard output
// when the server answers again, else the reason on standard error.
int RestartCommand(const std::string& pidFile, int timeoutSeconds) {
    std::string line;
    std::string error;
    // The outcome becomes the exit status, 0 or 1, so a script can wait on this command and then
    // use the server.
    if (!devserver::RestartServer(pidFile, std::chrono::seconds(timeoutSeconds), line, error)) {
        std::fprintf(stderr, "survivor-devserver restart: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"survivor-devserver: the local game server for development and tests"};
    devserver::DevServerOptions o;
    // These defaults must be set before the options are declared: capture_default_str copies the
    // value held at that moment into the help text.
    o.database = "survivor-devserver.db";
    o.moduleDir = SURVIVOR_SERVER_DIR;
    o.stopOnSignal = true;
    // The options are bound to the fields of o by reference, so parsing writes straight into the
    // structure the server is built from.
    app.add_option("--host", o.host, "Address to listen on")->capture_default_str();
    app.add_option("--port", o.port, "Port to listen on (0 picks a free one)")
        ->capture_default_str();
    // Keys are read from the environment as well, so that they need not
    // appear on a command line; their values are never printed.
    app.add_option("--server-key", o.serverKey,
                   "Server key for sign-in (basic auth); development default \"defaultkey\"")
        ->envname("SURVIVOR_DEVSERVER_SERVER_KEY");
    app.add_option("--http-key", o.httpKey,
                   "HTTP key for server-to-server procedure calls; development default "
                   "\"defaulthttpkey\"")
        ->envname("SURVIVOR_DEVSERVER_HTTP_KEY");
    // An environment variable counts only when its option is not on the command line. The key
    // options leave out capture_default_str, so the help text does not print the values they hold.
    app.add_option("--session-key", o.sessionKey, "Key that signs session tokens")
        ->envname("SURVIVOR_DEVSERVER_SESSION_KEY");
    app.add_option("--refresh-key", o.refreshKey, "Key that signs refresh tokens")
        ->envname("SURVIVOR_DEVSERVER_REFRESH_KEY");
    // PositiveNumber makes 0 or a negative value a parse error. The size, queue and connection
    // limits below use it too, so 0 cannot be given to mean "no limit".
    app.add_option("--token-expiry", o.tokenExpirySeconds, "Session token lifetime in seconds")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--refresh-expiry", o.refreshExpirySeconds, "Refresh token lifetime in seconds")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--db", o.database, "SQLite database file (\":memory:\" keeps nothing)")
        ->capture_default_str();
    app.add_option("--modules", o.moduleDir, "Folder of the server's Lua module")
        ->capture_default_str();
    app.add_option("--max-request-size", o.maxRequestSizeBytes,
                   "Largest request body and realtime message in bytes; larger requests get 413")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--outgoing-queue-size", o.outgoingQueueSize,
                   "Envelopes that may wait on one realtime socket before it is closed")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--max-connections", o.maxConnections,
                   "Open connections of all clients; one past this gets 503 and is closed")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--max-sockets-per-user", o.maxSocketsPerUser,
                   "Realtime sockets one user may have open; one past this gets 429")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--max-matches-per-user", o.maxMatchesPerUser,
                   "Running matches one user may have created; one past this is refused")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--admin", o.admins,
                   "Account with the administrator flag (user id, user name or custom id); "
                   "may be given more than once");
    app.add_flag("--quiet", o.quiet, "Log nothing");
    std::string clockStart;
    app.add_option("--clock-start", clockStart,
                   "The server's time at start, in UTC (2027-01-01T00:30:00Z), running on in real "
                   "time; the system clock when not given");
    // Empty means that no pid file is kept, which also leaves restarting by signal off.
    std::string pidFile;
    app.add_option("--pid-file", pidFile,
                   "File to write the process id and address to; SIGHUP (or the restart "
                   "command) then restarts the server in place");
    CLI::App* restart = app.add_subcommand(
        "restart", "Restart the server named by --pid-file and wait until it answers again");
    // The subcommand has a --pid-file of its own, bound to a separate variable from the server's
    // option. It is required only when "restart" is given, so a plain server start can do without
    // it.
    std::string restartPidFile;
    int restartTimeout = 30;
    restart->add_option("--pid-file", restartPidFile, "The running server's pid file")->required();
    restart->add_option("--timeout", restartTimeout, "Seconds to wait for the server to answer")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    // On a parse error or a request for help this macro prints the text and returns from main with
    // the exit code, so nothing below runs.
    CLI11_PARSE(app, argc, argv);
    // The restart command ends here and builds no server of its own; it only deals with the one
    // the pid file names.
    if (restart->parsed())
        return RestartCommand(restartPidFile, restartTimeout);

    // The time is parsed before the server is built, so a malformed one ends the program before
    // anything listens. A restart in place parses the same arguments again, so the clock then
    // begins at the given time once more.
    if (!clockStart.empty()) {
        int64_t startMs = 0;
        std::string error;
        if (!devserver::ParseUtcTime(clockStart, startMs, error)) {
            std::fprintf(stderr, "survivor-devserver: --clock-start: %s\n", error.c_str());
            return 1;
        }
        o.clock = devserver::ClockStartingAt(startMs);
    }
    o.restartOnSignal = !pidFile.empty();
    // Declared outside the block because it must outlive the server. The block itself makes the
    // server's destructor run before execv, which replaces the process without running any
    // destructors.
    bool restartRequested = false;
    {
        devserver::DevServer server(o);
        std::string error;
        if (!server.Start(error)) {
            std::fprintf(stderr, "survivor-devserver: %s\n", error.c_str());
            return 1;
        }
        // The file is written only after Start has succeeded, since with --port 0 the real port is
        // known only from server.Port(). If writing fails, the return destroys the started server
        // and the program ends with 1.
        if (!pidFile.empty() &&
            !devserver::WritePidFile(
                pidFile, {getpid(), o.host, server.Port(), devserver::NewStartStamp()}, error)) {
            std::fprintf(stderr, "survivor-devserver: %s\n", error.c_str());
            return 1;
        }
        server.Run();
        // Read after Run has returned and while the server still exists; the choice between
        // stopping and starting again is made from this copy.
        restartRequested = server.RestartRequested();
        // The server closes its connections and its database here, before
        // the program starts again.
    }
    // An ordinary stop removes the pid file. A restart leaves it in place, because execv keeps the
    // process id: a file that names process 4321 still names the right process afterwards.
    if (!restartRequested) {
        if (!pidFile.empty())
            devserver::RemovePidFile(pidFile, getpid());
        return 0;
    }
    // The same program, arguments and database, in the same process: the
    // pid file stays true, and the new start writes its own stamp.
    execv("/proc/self/exe", argv);
    // Reached only when execv failed, as a successful call does not return. The message comes
    // first because perror reads errno, which removing the file could change. The server is
    // already gone by now, so the pid file must go too.
    std::perror("survivor-devserver: cannot start again");
    if (!pidFile.empty())
        devserver::RemovePidFile(pidFile, getpid());
    return 1;
}
