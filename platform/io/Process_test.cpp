#include "platform/io/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using namespace platform;

namespace {

TEST(ProcessTest, RunPassesEachArgumentAsItIsAndReportsTheExitAndFirstLine) {
    struct Case {
        const char* name;
        std::string program;
        std::vector<std::string> arguments;
        std::string input;
        int exitCode;
        std::string firstLine;
    };
    const std::vector<Case> cases = {
        // Blanks, quotes and shell syntax arrive as one argument each: no
        // shell ever sees them.
        {"blanks and quotes",
         "/usr/bin/printf",
         {"%s|", "a b", "it's \"quoted\"", "$(echo expanded); rm -rf x"},
         "",
         0,
         "a b|it's \"quoted\"|$(echo expanded); rm -rf x|"},
        {"exit status", "/bin/sh", {"-c", "echo failing; exit 3"}, "", 3, "failing"},
        {"only the first line",
         "/bin/sh",
         {"-c", "printf 'one\\r\\ntwo\\nthree\\n'"},
         "",
         0,
         "one"},
        {"input reaches standard input", "/bin/cat", {}, "exit\nmore\n", 0, "exit"},
        {"no output", "/bin/true", {}, "", 0, ""},
        // A program that exits without reading what it was given.
        {"input not read", "/bin/false", {}, std::string(1 << 20, 'x'), 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = Process::Run(c.program, c.arguments, c.input);
        EXPECT_TRUE(r.started) << r.error;
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.firstLine, c.firstLine);
        EXPECT_EQ(r.Succeeded(), c.exitCode == 0);
    }
}

TEST(ProcessTest, AMissingProgramIsAClearErrorNotAStart) {
    const ProcessResult r = Process::Run("/no/such/program", {"restart"}, "exit\n");
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_NE(r.error.find("/no/such/program"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("No such file"), std::string::npos) << r.error;

    std::string error;
    Process started = Process::Start("/no/such/program", {}, error);
    EXPECT_FALSE(started.Running());
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(ProcessTest, AStartedProgramRunsUntilStoppedOrItEnds) {
    std::string error;
    Process sleeper = Process::Start("/bin/sleep", {"30"}, error);
    ASSERT_TRUE(sleeper.Running()) << error;
    const pid_t pid = sleeper.Pid();
    EXPECT_GT(pid, 0);
    // Moving the handle keeps one owner of the child.
    Process moved = std::move(sleeper);
    EXPECT_FALSE(sleeper.Running());
    EXPECT_EQ(moved.Pid(), pid);
    moved.Stop();
    EXPECT_FALSE(moved.Running());

    Process quick = Process::Start("/bin/sh", {"-c", "exit 4"}, error);
    for (int i = 0; i < 500 && quick.Running(); ++i)
        usleep(10'000);
    EXPECT_FALSE(quick.Running());
    EXPECT_EQ(quick.ExitCode(), 4);
}

// A named output file gets both streams in the order written, and replaces
// what the file held; a file that cannot be made is an error, not a start.
TEST(ProcessTest, AStartedProgramCanWriteBothOutputsToAFile) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("process_test_" + std::to_string(getpid()));
    std::ofstream(file) << "what an earlier run left\n";
    std::string error;
    Process writer = Process::Start("/bin/sh", {"-c", "echo out; echo err >&2; echo again"}, error,
                                    file.string());
    for (int i = 0; i < 500 && writer.Running(); ++i)
        usleep(10'000);
    EXPECT_EQ(writer.ExitCode(), 0) << error;
    std::ifstream in(file);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, "out\nerr\nagain\n");
    std::filesystem::remove(file);

    Process nowhere = Process::Start("/bin/true", {}, error, "/no/such/folder/out.log");
    EXPECT_FALSE(nowhere.Running());
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(ProcessTest, CommandLineQuotesWhatABlankOrQuoteWouldSplit) {
    EXPECT_EQ(Process::CommandLine("/usr/local/bin/docker", {"restart", "nakama"}),
              "/usr/local/bin/docker restart nakama");
    EXPECT_EQ(Process::CommandLine("/usr/bin/ssh", {"-i", "/my keys/dev.pem", "say \"hi\"", ""}),
              "/usr/bin/ssh -i \"/my keys/dev.pem\" \"say \\\"hi\\\"\" \"\"");
}

}  // namespace
