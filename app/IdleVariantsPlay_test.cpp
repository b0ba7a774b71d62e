// Creatures' idle variants played through two devices: two runs of the
// survivor program, each in a process and a data folder of its own, meet in
// one squad on survivor-devserver and play the first's mission in one match.
// A creature that enters its idle variants within one server minute picks
// the same one on both devices. And the picks leave the game's random stream
// as it was: a seeded run plays out exactly as it does with the creatures'
// idle behaviours taken out of their controller.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/RunnerTestSupport.h"
#include "platform/animation/Animator.h"
#include "platform/io/Process.h"
#include "platform/object/GameObject.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace survivor::runner_test {
namespace {

// The variants each device saw each creature pick, by its server id and the
// server minute of the pick.
using Picks = std::map<std::pair<int, int>, std::set<std::string>>;

Picks PicksIn(const std::string& log) {
    static const std::regex line(
        R"(Match: creature (\d+) idles as '([^']+)' in server minute (\d+))");
    Picks picks;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it)
        picks[{std::stoi((*it)[1]), std::stoi((*it)[3])}].insert((*it)[2]);
    return picks;
}

std::string TextOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class IdleVariantsPlayTest : public RunnerShippedGameTest {
protected:
    // The server on the machine's clock, as the devices' clocks are: the
    // test's fixed clock would make its sign-in tokens stale to them.
    void StartServerOnTheMachinesClock() {
        devserver::DevServerOptions o =
            devserver::testkit::LoopbackServer::Options(SERVER_KEY, HTTP_KEY);
        o.database = (root / "server.db").string();
        std::string error;
        ASSERT_TRUE(server.Start(o, error)) << error;
        port = server.Port();
    }
    // One device's run of the squad: the survivor program in a process of
    // its own, started, not forked from this process, whose server threads
    // may hold a lock that a forked copy would wait on for ever.
    platform::Process StartDevice(int device, int seconds) {
        const std::string name = "device" + std::to_string(device);
        std::string error;
        platform::Process run = platform::Process::Start(
            SURVIVOR_PROGRAM,
            {"run", "--server", "127.0.0.1:" + std::to_string(port), "--squad", "idle-variants",
             "--scene", "City", "--autoplay", "--seconds", std::to_string(seconds), "--seed",
             std::to_string(device), "--data", (root / name).string(), "--assets",
             options.assetsDir.string()},
            error, LogOf(device).string());
        EXPECT_TRUE(error.empty()) << error;
        return run;
    }
    std::filesystem::path LogOf(int device) const {
        return root / ("device" + std::to_string(device) + ".log");
    }
    static void WaitFor(platform::Process& run) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
        while (run.Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(run.Running()) << "the run did not finish";
        EXPECT_EQ(run.ExitCode(), 0);
    }
};

TEST_F(IdleVariantsPlayTest, ACreatureIdlingWithinOneServerMinutePicksTheSameVariantOnBothDevices) {
    StartServerOnTheMachinesClock();
    ASSERT_FALSE(HasFatalFailure());
    platform::Process first = StartDevice(1, 70);
    // The second comes once the first's mission level has created the match.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (TextOf(LogOf(1)).find("Match Created: ") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline && first.Running())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(TextOf(LogOf(1)).find("Match Created: "), std::string::npos) << TextOf(LogOf(1));
    platform::Process second = StartDevice(2, 45);
    WaitFor(second);
    WaitFor(first);

    const std::string hostLog = TextOf(LogOf(1));
    const std::string joinedLog = TextOf(LogOf(2));
    ASSERT_NE(joinedLog.find("Joined Match: "), std::string::npos) << joinedLog;
    const Picks host = PicksIn(hostLog);
    const Picks joined = PicksIn(joinedLog);
    int together = 0;
    for (const auto& [key, variants] : host) {
        SCOPED_TRACE("creature " + std::to_string(key.first) + " in minute " +
                     std::to_string(key.second));
        EXPECT_EQ(variants.size(), 1u) << "one minute, one pick, on the host";
        const auto there = joined.find(key);
        if (there == joined.end())
            continue;
        ++together;
        EXPECT_EQ(there->second, variants) << "the joined device picked otherwise";
    }
    for (const auto& [key, variants] : joined)
        EXPECT_EQ(variants.size(), 1u) << "creature " << key.first << " on the joined device";
    EXPECT_GT(together, 0) << "no creature picked its variant on both devices within a minute\n"
                           << hostLog << "\n----\n"
                           << joinedLog;
}

// The creatures' controller with its state and sub-state-machine behaviours
// taken out: its creatures idle in one state and never pick a variant.
void StripBehaviours(const std::filesystem::path& controllerFile) {
    nlohmann::json controller = nlohmann::json::parse(TextOf(controllerFile));
    for (nlohmann::json& layer : controller["layers"]) {
        for (nlohmann::json& state : layer["states"])
            state.erase("behaviours");
        if (layer.contains("stateMachines"))
            for (nlohmann::json& machine : layer["stateMachines"])
                machine.erase("behaviours");
    }
    std::ofstream(controllerFile, std::ios::binary | std::ios::trunc) << controller.dump(2);
}

TEST_F(IdleVariantsPlayTest, ASeededRunPlaysAsItDoesWithoutTheIdleVariants) {
    platform::Clock::SetUtcNow(
        platform::DateTime(2026, 12, 30, 9, 0, 0, 0, platform::DateTimeKind::Utc));
    options.autoplay = true;
    options.seconds = 120.0;
    options.seed = 3;
    // Each creature's last base-layer state, and how often one entered a
    // variant.
    std::map<int, int> states;
    int variantsEntered = 0;
    const int variantTag = platform::Animator::StringToHash("IdleVariant");
    options.afterFrame = [&] {
        for (const platform::Ref<game::ServerEntity>& ref :
             game::ServerEntities::GetAllEntities()) {
            const game::ServerEntity* entity = ref.Get();
            const platform::Animator* animator =
                entity != nullptr
                    ? entity->gameObject()->GetComponentInChildren<platform::Animator>()
                    : nullptr;
            if (animator == nullptr || animator->runtimeAnimatorController() == nullptr)
                continue;
            const platform::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
            int& last = states[entity->gameObject()->GetInstanceID()];
            if (state.fullPathHash != last && state.tagHash == variantTag)
                ++variantsEntered;
            last = state.fullPathHash;
        }
        return false;
    };
    const RunRecord withVariants = RecordRunInProcess(options);
    ASSERT_EQ(withVariants.exitCode, 0);
    ASSERT_NE(withVariants.log.find("Autoplay: plays Mission"), std::string::npos);
    EXPECT_GT(variantsEntered, 0) << "no creature idled into a variant";

    const std::filesystem::path plain = root / "plain-assets";
    std::filesystem::copy(options.assetsDir, plain, std::filesystem::copy_options::recursive);
    StripBehaviours(plain / "controllers" / "Zombie.json");
    options.assetsDir = plain;
    std::filesystem::remove_all(options.dataDir);
    variantsEntered = 0;
    states.clear();
    const RunRecord without = RecordRunInProcess(options);
    ASSERT_EQ(without.exitCode, 0);
    EXPECT_EQ(variantsEntered, 0);

    // The content folder's name and the variants' own lines aside, the runs
    // print and save the same.
    const auto playLines = [](const std::string& log) {
        std::istringstream in(log);
        std::string kept;
        for (std::string line; std::getline(in, line);)
            if (line.find("FIXED IDLE ANIMATION SEED") == std::string::npos &&
                line.find(" Content: ") == std::string::npos)
                kept += line + '\n';
        return kept;
    };
    EXPECT_EQ(playLines(withVariants.log), playLines(without.log));
    ASSERT_EQ(withVariants.files.size(), without.files.size());
    for (const auto& [name, bytes] : without.files)
        EXPECT_EQ(withVariants.files.at(name), bytes) << name << " differs between the runs";
}

}  // namespace
}  // namespace survivor::runner_test
