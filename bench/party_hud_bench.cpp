// The party members' HUD list as a realtime match rebuilds it on every frame:
// the shipped game offline in the City, three other players' survivors in
// the scene (two of them in the squad) and one squad member outside it, on a
// HUD list of the shipped layout. Reports the rebuild's time and its heap
// allocations.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "bench/HeapAllocations.h"
#include "bench/ShippedContent.h"
#include "camera_hud/PlayerUI.h"
#include "flow/CityInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/PartyMembersUI.h"
#include "online/PartySystem.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "player/SurvivorPlayer.h"

namespace {

using namespace platform;

// Times the list's Refresh in a scene reached through the game's own start-up.
// ArriveInCityWithSquad loads the Splash scene, steps the engine until the City and its main
// objects exist, then adds players, a party and statuses, and returns the list or null. The
// benchmark around it resets the global state this touches: engine, preferences, log muting and a
// temporary data folder. No engine frame runs inside the timed loop.
constexpr float kPartyBenchStep = 1.0f / 60.0f;

platform::GroupUser PartyBenchMember(const std::string& id, int state) {
    platform::GroupUser member;
    member.user.id = id;
    member.user.displayName = id;
    member.user.online = true;
    member.state = state;
    return member;
}

// The shipped City with its HUD, offline; null when it did not come.
game::PartyMembersUI* ArriveInCityWithSquad(const std::filesystem::path& data) {
    const std::filesystem::path assets = survivor::DefaultAssetsDir();
    bench::PointAtShippedContent(assets, data);
    Input::AddPlayer(0);
    // Has to follow the caller's preference reset, which would wipe it, and precede the scene load
    // that starts the game.
    PlayerPrefs::SetString("CONFIG_JSON", R"({"m_skipFtue": true})");
    if (!SceneManager::LoadScene("Splash"))
        return nullptr;
    // The limit of 7,200 steps at 1/60 s is 120 seconds of game time. The local player and the HUD
    // are part of the condition because the code below dereferences both without a check.
    const bool arrived = Engine::RunUntil(
        [] {
            return SceneManager::GetActiveScene().name() == "City" &&
                   game::CityInitBootstrap::Active() != nullptr &&
                   game::SurvivorPlayer::MainLocalPlayer() != nullptr &&
                   game::PlayerUI::Instance() != nullptr;
        },
        60 * 120, kPartyBenchStep);
    if (!arrived || game::PartySystem::Instance() == nullptr)
        return nullptr;
    int created = 0;
    // The callback ignores its arguments and just counts calls, so the wait below ends at the
    // third call or after 600 steps, 10 seconds of game time.
    for (const char* id : {"rita", "sam", "tom"})
        game::PlayerInitBootstrap::CreatePlayer(
            id, id, 3, nullptr, false, [&created](bool, game::InitBootstrap*) { ++created; });
    Engine::RunUntil([&created] { return created == 3; }, 600, kPartyBenchStep);

    const std::string me = game::SurvivorPlayer::MainLocalPlayer()->PlayerId();
    platform::ApiGroup group;
    group.id = "bench-squad";
    group.creatorId = me;
    group.maxCount = 5;
    // The ids give the rebuild different cases: rita and sam are in the scene and the party, tom
    // is in the scene alone, and uma is in the party alone.
    game::PartySystem::Instance()->SetActiveParty(
        game::Party(group, {PartyBenchMember(me, 0), PartyBenchMember("rita", 2),
                            PartyBenchMember("sam", 2), PartyBenchMember("uma", 2)}));
    // Statuses are optional: without the controller the list is still returned, and the rebuild
    // runs without these four entries.
    if (auto* statuses = game::OnlinePlayerStatusController::Instance()) {
        for (const char* id : {"rita", "sam", "tom", "uma"}) {
            game::OnlinePlayerStatusData status;
            status.m_playerId = id;
            status.m_playerLevel = 4;
            status.m_gamePlace = game::PlayerGamePlaces::City;
            statuses->SavePlayerStatus(status);
        }
    }
    Transform* list = game::PlayerUI::Instance()->transform()->Find("Party Members");
    return list != nullptr ? list->GetComponent<game::PartyMembersUI>() : nullptr;
}

void BM_PartyHudRebuildInMatch(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "survivor_party_hud_bench";
    // Cleared before the run as well as after it, so that files left by an interrupted run cannot
    // change the start-up.
    std::filesystem::remove_all(data);
    Debug::SetMuted(true);
    PlayerPrefs::ResetForTests();
    game::PartyMembersUI* list = ArriveInCityWithSquad(data);
    if (list == nullptr) {
        Debug::SetMuted(false);
        state.SkipWithError("no City with the squad list");
        return;
    }
    // One rebuild before counting starts keeps first-time allocations out of the figure.
    list->Refresh();
    bench::CountHeapAllocationsOnThisThread();
    const long long before = bench::HeapAllocations();
    for (auto _ : state) {
        list->Refresh();
        benchmark::DoNotOptimize(list->Players().data());
    }
    // Taken before the counters are filled, since adding a named counter can itself allocate and
    // would be charged to the rebuilds.
    const long long allocations = bench::HeapAllocations() - before;
    state.counters["players"] = static_cast<double>(list->Players().size());
    state.counters["allocs_per_rebuild"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // The preference reset further down also drops the CONFIG_JSON entry written on the way to the
    // City.
    Engine::Reset();
    Debug::SetMuted(false);
    PlayerPrefs::ResetForTests();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_PartyHudRebuildInMatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
