/*
 * Produces save files by running the game itself up to the city, changing the live player's state
 * and letting the game save. SeedSave gives Run a callback that passes each finished frame to a
 * Seeding object, which moves through its phases without ever blocking. The results of the saves
 * arrive through the manager's GameSaved event and are picked up by a later frame. ParseGive
 * stands apart from the run and turns the text of one wanted item into a SeedItem.
 */
#include "app/testing/SeedSave.h"

#include <charconv>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "app/Runner.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorFactoryManager.h"
#include "flow/CityInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "platform/core/Event.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "save/OnlineSaveGameProvider.h"
#include "save/SaveGameManager.h"

namespace survivor::seed {

using platform::Debug;
using platform::Format;

// Writes item only on success and error only on failure, so a refused text leaves the caller's
// item as it was.
bool ParseGive(std::string_view text, SeedItem& item, std::string& error) {
    // Splits at the last colon: "a:b:3" gives the name "a:b" and the count "3".
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        error = Format("'{0}': expected ITEM_ID:COUNT", text);
        return false;
    }
    const std::string_view name = text.substr(0, colon);
    const std::string_view countText = text.substr(colon + 1);
    const std::optional<game::ItemIds> id = game::ParseItemIds(name);
    // None is a value of the enum and may parse, but it can't be given as an item.
    if (!id || *id == game::ItemIds::None) {
        error = Format("'{0}': no item has the id '{1}'", text, name);
        return false;
    }
    int count = 0;
    const char* end = countText.data() + countText.size();
    const auto [stop, ec] = std::from_chars(countText.data(), end, count);
    // Refuses an empty count, one too large for an int, trailing text such as "5x", and anything
    // below 1.
    if (countText.empty() || ec != std::errc() || stop != end || count < 1) {
        error = Format("'{0}': the count must be a whole number from 1 to {1}", text,
                       std::numeric_limits<int>::max());
        return false;
    }
    item.id = *id;
    item.count = count;
    return true;
}

namespace {

// The start reaches the city in a few seconds of game time; this is far
// beyond that.
constexpr double SEED_GAME_SECONDS_LIMIT = 300.0;

// Drives the run frame by frame: once the player stands in the city, the
// items go into the bag and the game saves through its own provider, then
// through the provider of a run with a game server (whose file a fresh
// account's first run reads, the server having no copy yet), then the scene's
// provider is back and the run ends.
class Seeding {
public:
    Seeding(const std::vector<SeedItem>& items, int survivors)
        : m_items(items), m_survivors(survivors) {}

    // Called after each frame; true ends the run. While a save is under way it only looks for the
    // answer and returns false, so the game keeps stepping.
    bool AfterFrame() {
        switch (m_phase) {
            case Phase::ReachCity:
                // Before the time limit Failed gets false and returns false, so the wait goes on;
                // from 300 seconds of game time it records the reason and ends the run.
                if (!CityLive())
                    return Failed(platform::Time::time() >= SEED_GAME_SECONDS_LIMIT,
                                  "the game never reached the city");
                return AddItemsAndSave();
            case Phase::SavingLocal:
                if (m_saved.has_value()) {
                    if (!*m_saved)
                        return Failed(true, "the game's save failed");
                    return SaveForServerRuns();
                }
                return false;
            case Phase::SavingForServerRuns:
                if (m_saved.has_value()) {
                    // The scene's provider goes back before the result is looked at, so it is
                    // restored after a failed save as well. m_forServerRuns belongs to this object
                    // and must not stay in use beyond it.
                    if (game::SaveGameManager* manager = game::SaveGameManager::Instance())
                        manager->SetLocalSaveGameProvider(m_sceneProvider);
                    m_phase = Phase::Done;
                    // A good save returns false here with the phase already Done, so the run ends
                    // one frame later; a failed one ends it at once.
                    return Failed(!*m_saved, "the save for runs with a game server failed");
                }
                return false;
            case Phase::Done:
                return true;
        }
        return true;
    }

    // Failed also moves to Done, so the phase alone does not mean success; the error must be empty
    // too.
    bool Succeeded() const { return m_phase == Phase::Done && m_error.empty(); }
    const std::string& Error() const { return m_error; }

private:
    enum class Phase { ReachCity, SavingLocal, SavingForServerRuns, Done };

    // AddItemsAndSave uses the player and the manager without null checks and relies on this test
    // having passed in the same frame.
    static bool CityLive() {
        const game::LoadingInitBootstrap* loading = game::LoadingInitBootstrap::Instance();
        const game::CityInitBootstrap* city = game::CityInitBootstrap::Active();
        const game::SaveGameManager* manager = game::SaveGameManager::Instance();
        return platform::SceneManager::GetActiveScene().name() == "City" && loading != nullptr &&
               !loading->IsRunning() && city != nullptr && !city->IsRunning() &&
               game::SurvivorPlayer::MainLocalPlayer() != nullptr && manager != nullptr &&
               !manager->IsLoading();
    }

    // True (the run ends) when `failed`, with the reason kept.
    bool Failed(bool failed, std::string_view reason) {
        if (failed) {
            m_error = std::string(reason);
            m_phase = Phase::Done;
        }
        return failed;
    }

    // Returns true only on failure. It runs once, since success moves the phase on and failure
    // ends the run.
    bool AddItemsAndSave() {
        game::SurvivorPlayer* player = game::SurvivorPlayer::MainLocalPlayer();
        game::Inventory* bag = nullptr;
        if (!player->InventoryPool().GetFirstInventoryOfType(game::InventoryTypes::Bag, bag) ||
            bag == nullptr)
            return Failed(true, "the player has no bag");
        const game::ItemDatabase* database = game::ItemDatabase::Instance();
        for (const SeedItem& item : m_items) {
            if (database == nullptr || database->GetItem(item.id) == nullptr)
                return Failed(
                    true, Format("the game has no definition of {0}", game::ItemIdsName(item.id)));
            // A variable rather than item.count itself, because the message below reports what did
            // not fit: 3 left of 10 reads as no room for 3 of x10.
            int left = item.count;
            if (!bag->AddItems(item.id, left, false))
                return Failed(true, Format("the bag has no room for {0} of {1} x{2}", left,
                                           game::ItemIdsName(item.id), item.count));
            Debug::Log(Format("Seed: {0} x{1} in the bag", game::ItemIdsName(item.id), item.count));
        }
        if (!HireSurvivors())
            return true;
        game::SaveGameManager* manager = game::SaveGameManager::Instance();
        m_sceneProvider = manager->LocalSaveGameProvider();
        // This one connection serves both saves; m_saved tells the phases that an answer has come.
        m_savedConnection = manager->GameSaved().Connect([this](bool stored) { m_saved = stored; });
        m_phase = Phase::SavingLocal;
        // Phase and answer are set before SaveGame, so that an answer given during the call itself
        // is not wiped.
        m_saved.reset();
        manager->SaveGame(true, true, false, false);
        return false;
    }

    // False (the run ends, the reason kept) when a survivor can't be had.
    bool HireSurvivors() {
        if (m_survivors <= 0)
            return true;
        game::CitySurvivorFactoryManager* factory = game::CitySurvivorFactoryManager::Instance();
        const game::ItemDatabase* database = game::ItemDatabase::Instance();
        const auto* walkie = database != nullptr
                                 ? database->GetItem<game::WalkieSO>(game::ItemIds::Walkie1)
                                 : nullptr;
        // Failed(true, ...) returns true, and the negation turns that into this method's false for
        // failure.
        if (factory == nullptr || walkie == nullptr)
            return !Failed(true, "the game has no survivor factory or walkie-talkie to draw from");
        for (int i = 0; i < m_survivors; ++i) {
            // Drawn from the game's random stream, which options.seed is passed to the run to
            // seed.
            const int32_t seed = platform::Random::Range(0, std::numeric_limits<int32_t>::max());
            std::unique_ptr<game::CitySurvivorData> drawn =
                factory->GenerateCitySurvivorData(walkie->CitySurvivorGenerationData(), seed);
            // drawn is freed at the end of each turn, so later changes go to the record the
            // factory returns. A null from either step ends in the same error below.
            game::CitySurvivorData* hired =
                drawn != nullptr ? factory->SaveCitySurvivorData(*drawn) : nullptr;
            if (hired == nullptr)
                return !Failed(true, Format("survivor {0} could not be drawn and hired", i + 1));
            // Set on the record, past the city's bed check: the seed's city
            // has no bunkhouse, and the survivors are there to walk in it.
            hired->SetCitySurvivorActive(true);
            Debug::Log(Format("Seed: survivor {0} in the city", hired->Name()));
        }
        return true;
    }

    bool SaveForServerRuns() {
        game::SaveGameManager* manager = game::SaveGameManager::Instance();
        if (manager == nullptr)
            return Failed(true, "the save manager went away");
        manager->SetLocalSaveGameProvider(&m_forServerRuns);
        m_phase = Phase::SavingForServerRuns;
        // Without this the first save's true would be taken for the second save's answer on the
        // next frame.
        m_saved.reset();
        manager->SaveGame(true, true, false, false);
        return false;
    }

    std::vector<SeedItem> m_items;
    int m_survivors = 0;
    Phase m_phase = Phase::ReachCity;
    std::string m_error;
    // Empty while an answer is awaited, then true or false for whether the save was stored.
    std::optional<bool> m_saved;
    game::SaveGameProvider* m_sceneProvider = nullptr;
    // Without a session it writes only the local file, in its own mode.
    game::OnlineSaveGameProvider m_forServerRuns;
    // Declared last and so destroyed first, before m_saved, which the connected lambda writes
    // through this.
    platform::ScopedConnection m_savedConnection;
};

}  // namespace

int SeedSave(const SeedOptions& options, std::string& error) {
    Seeding seeding(options.items, options.survivors);
    RunOptions run;
    run.assetsDir = options.assetsDir;
    run.dataDir = options.dataDir;
    run.scene = "City";
    // One second past the limit, so that AfterFrame gives up at 300 with its own reason before the
    // run stops at 301.
    run.seconds = SEED_GAME_SECONDS_LIMIT + 1.0;
    run.seed = options.seed;
    // Captures seeding by reference, so seeding has to live until Run returns.
    run.afterFrame = [&seeding] { return seeding.AfterFrame(); };
    const int code = Run(run);
    if (code != 0) {
        error = Format("the game's run failed with exit code {0}", code);
        return 1;
    }
    if (!seeding.Succeeded()) {
        // No reason is recorded when the run stops while a save's answer is still awaited, hence
        // the general message.
        error = seeding.Error().empty() ? std::string("the run ended before the save was written")
                                        : seeding.Error();
        return 1;
    }
    return 0;
}

}  // namespace survivor::seed
