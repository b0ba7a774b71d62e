// Replays every seed and every input that once broke a reader through the
// fuzz targets' entries, under the sanitizers of the test build, so a fixed
// fault stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace survivor_fuzz {
namespace {}  // namespace

// Names a target in the test's messages, instead of its bytes.
void PrintTo(const FuzzTarget& target, std::ostream* out) {
    *out << target.name;
}

namespace {

class CorpusReplayTest : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(CorpusReplayTest, EveryCorpusFileReadsWithoutAFault) {
    const std::filesystem::path folder =
        std::filesystem::path(SURVIVOR_FUZZ_CORPUS_DIR) / std::string(GetParam().name);
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no seed in " << folder;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // libFuzzer cuts a seed past the target's -max_len to that length.
        if (GetParam().maxLen > 0) {
            EXPECT_LE(bytes.size(), GetParam().maxLen) << "longer than the fuzzer's inputs";
        }
        // A fault aborts the binary under the sanitizers; the entries
        // themselves always answer 0.
        EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplayTest, ::testing::ValuesIn(kFuzzTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace survivor_fuzz
