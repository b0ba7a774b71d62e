/*
 * Brings the player of a run into the squad with a given name, joining it if the server lists it
 * and creating it if not, and logs who is in it and where they are. AfterFrame() is polled and
 * does nothing until the session and the party system are ready; it then connects to their events
 * and asks for the groups. The answers come back in callbacks that check `step` before they act.
 * Success is taken from the PartyChanged event, while failures go through Retry(), which waits and
 * looks again until the attempts are used up. CreateMatchesInSquadLevels() stands apart from this
 * and only edits the cached configuration.
 */
#include "app/SquadRun.h"

#include <nlohmann/json.hpp>

#include <map>
#include <utility>
#include <vector>

#include "flow/GameConfig.h"
#include "flow/GameConfigMono.h"
#include "online/NakamaSessionManager.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/OnlinePlayerStatusData.h"
#include "online/PartySystem.h"
#include "platform/core/Event.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Time.h"

namespace survivor {

using platform::Debug;

namespace {

// How often the run looks the squad up again after a join or a creation
// failed (another device may have made it meanwhile), and for how long.
constexpr double SQUAD_RETRY_SECONDS = 2.0;
// Counts failures, not retries: the first four each lead to another look two seconds later, the
// fifth ends the search. The waits add up to 8 seconds, plus the time the requests take.
constexpr int SQUAD_ATTEMPTS = 5;

// Takes the first that is not empty of display name, username and id, so a user without any name
// still shows up in the log by id.
std::string MemberName(const platform::ApiUser& user) {
    if (!user.displayName.empty())
        return user.displayName;
    return !user.username.empty() ? user.username : user.id;
}

// Where a status places its player, as the log says it.
std::string DescribePlace(const game::OnlinePlayerStatusData& status) {
    using game::PlayerGamePlaces;
    // For a level 12 player in a match on Mission1 the result is "in mission Mission1 (in a
    // match), level 12".
    std::string place;
    switch (status.GamePlace()) {
        case PlayerGamePlaces::City:
            place = "in the city";
            break;
        case PlayerGamePlaces::WorldMap:
            place = "on the world map";
            break;
        case PlayerGamePlaces::InWorldMapMission:
            place = "in mission " + status.CurrentMissionId();
            break;
        case PlayerGamePlaces::Traveling:
            place = "travelling";
            break;
        case PlayerGamePlaces::None:
            place = "somewhere unknown";
            break;
    }
    if (!status.MatchId().empty())
        place += " (in a match)";
    return place + platform::Format(", level {0}", status.PlayerLevel());
}

}  // namespace

struct SquadRun::Impl {
    // A search goes from Waiting to Looking, then to Joining or Creating; a failure in any of
    // these leads back to Waiting. GaveUp stops the search, but a later party event with the right
    // name still sets InSquad.
    enum class Step { Waiting, Looking, Joining, Creating, InSquad, GaveUp };

    std::string name;
    Step step = Step::Waiting;
    int attempts = 0;
    // Zero lets the first look start as soon as the services are ready. Measured on the real-time
    // clock, so the game's time scale does not stretch the wait.
    double retryAt = 0.0;
    std::string squadId;
    std::string members;                        // the last member line logged
    std::map<std::string, std::string> places;  // player id -> last place logged
    platform::ScopedConnection partyChanged;
    platform::ScopedConnection statusChanged;

    std::string Prefix() const { return "Squad '" + name + "': "; }

    void OnPartyChanged(const game::Party* party, bool /*newParty*/) {
        if (party == nullptr || party->Group().name != name) {
            // The end of a party counts only once the squad was reached. During a search it is
            // ignored, so leaving an earlier party does not stop the run from joining this one.
            if (step == Step::InSquad && party == nullptr) {
                Debug::Log(Prefix() + "no longer in it");
                // GaveUp and not Waiting, or AfterFrame() would look the squad up again and bring
                // the player back into it.
                step = Step::GaveUp;
            }
            return;
        }
        squadId = party->GetId();
        step = Step::InSquad;
        std::string line;
        for (const platform::GroupUser& member : party->Members())
            line += (line.empty() ? "" : ", ") + MemberName(member.user);
        // The event can come again with the same people in it; only a changed list of names is
        // logged.
        if (line == members)
            return;
        members = line;
        Debug::Log(Prefix() + platform::Format("{0} of {1} members: {2}",
                                               party->GetNumberOfMembers(),
                                               party->GetMaxNumberOfMembers(), line));
    }

    void OnStatusChanged(const game::OnlinePlayerStatusData& status, bool offline) {
        game::Party party;
        // The player's own status and those of players outside this squad are not logged.
        if (!game::PartySystem::GetActiveParty(party) || party.Group().name != name ||
            status.PlayerId() == game::NakamaSessionManager::UserId())
            return;
        game::PartyMember member;
        if (!party.GetMember(status.PlayerId(), member))
            return;
        const std::string place = offline ? "offline" : DescribePlace(status);
        // A member seen for the first time gets an empty entry here, and `place` is never empty,
        // so the first status is always logged. The level is part of the text, so a new level logs
        // a line too.
        std::string& last = places[status.PlayerId()];
        if (last == place)
            return;
        last = place;
        Debug::Log(Prefix() + MemberName(member.m_user) + " is " + place);
    }

    void Retry(const std::string& why) {
        // The count is shared by listing, joining and creating and is never reset, so mixed
        // failures also end after five.
        if (++attempts >= SQUAD_ATTEMPTS) {
            Debug::LogWarning("[WARNING] " + Prefix() + why + "; the run plays without the squad");
            step = Step::GaveUp;
            return;
        }
        retryAt = platform::Time::realtimeSinceStartupAsDouble() + SQUAD_RETRY_SECONDS;
        step = Step::Waiting;
    }

    void Look(game::NakamaSessionManager& session, game::PartySystem& parties) {
        // Set before the request, since the callback drops any answer that finds another step.
        step = Step::Looking;
        session.ListGroupsByName(
            name, [this, &parties](bool success, const std::vector<platform::ApiGroup>& groups) {
                // A party event may have put the run in the squad while the listing was under way;
                // the late answer must not start a join then.
                if (step != Step::Looking)
                    return;
                if (!success) {
                    Retry("the squads could not be listed");
                    return;
                }
                game::Party active;
                const bool inParty = game::PartySystem::GetActiveParty(active);
                for (const platform::ApiGroup& group : groups) {
                    if (group.name != name)
                        continue;
                    // The player can already be in the squad from an earlier session, with no
                    // further event to say so, so the handler is called directly to log the
                    // members and set InSquad.
                    if (inParty && active.GetId() == group.id) {
                        OnPartyChanged(&active, false);
                        return;
                    }
                    step = Step::Joining;
                    Debug::Log(Prefix() + "joining it");
                    // Only failure is handled here; InSquad comes from the party event. If that
                    // event has already moved `step` on, a failed answer is ignored.
                    parties.JoinParty(group.id, [this](bool joined) {
                        if (!joined && step == Step::Joining)
                            Retry("could not join it");
                    });
                    return;
                }
                Create(parties);
            });
    }

    void Create(game::PartySystem& parties) {
        step = Step::Creating;
        Debug::Log(Prefix() + "none yet, creating it");
        parties.CreateNewParty(
            [this](bool created) {
                // Another device may have taken the name meanwhile: look again.
                if (!created && step == Step::Creating)
                    Retry("could not create it");
            },
            name);
    }

    void AfterFrame() {
        if (step != Step::Waiting || platform::Time::realtimeSinceStartupAsDouble() < retryAt)
            return;
        game::NakamaSessionManager* session = game::NakamaSessionManager::Instance();
        game::PartySystem* parties = game::PartySystem::Instance();
        // The party system exists once the first game scene is up; it builds
        // the squad the player already is in from the first group listing.
        if (session == nullptr || parties == nullptr || !game::NakamaSessionManager::IsReady() ||
            parties->IsBuildingParty())
            return;
        // Connected once and kept through the retries, and before Look(), so that a party change
        // caused by its answer is heard.
        if (!partyChanged.Connected()) {
            partyChanged = game::PartySystem::PartyChanged.Connect(
                [this](const game::Party* party, bool newParty) {
                    OnPartyChanged(party, newParty);
                });
            statusChanged = game::OnlinePlayerStatusController::PlayerStatusChanged.Connect(
                [this](const game::OnlinePlayerStatusData& status, bool offline) {
                    OnStatusChanged(status, offline);
                });
        }
        Look(*session, *parties);
    }
};

// Changes one setting in the cached configuration and keeps the rest. Only what reads the cached
// text afterwards sees the change.
void SquadRun::CreateMatchesInSquadLevels() {
    const std::string key(game::GameConfigMono::CONFIG_JSON);
    nlohmann::json config = nlohmann::json::object();
    if (const std::string cached = platform::PlayerPrefs::GetString(key); !cached.empty()) {
        // Parses without exceptions: bad text gives a discarded value, which is no object, so the
        // function returns and leaves the stored text as it was. With nothing cached, the new
        // configuration holds this one setting.
        config = nlohmann::json::parse(cached, nullptr, false);
        // Text that is no configuration is the start-up's to report.
        if (!config.is_object())
            return;
    }
    const int party = static_cast<int>(game::AutoMatchCreationModes::Party);
    // Nothing is written if the mode is already set; a missing or non-integer value is replaced.
    if (const auto mode = config.find("m_autoMatchCreationMode");
        mode != config.end() && mode->is_number_integer() && mode->get<int>() == party)
        return;
    config["m_autoMatchCreationMode"] = party;
    platform::PlayerPrefs::SetString(key, config.dump());
    platform::PlayerPrefs::Save();
}

SquadRun::SquadRun(std::string name) : m_impl(std::make_unique<Impl>()) {
    m_impl->name = std::move(name);
}

// Defined here, where Impl is complete, because the unique_ptr needs the full type to delete it.
SquadRun::~SquadRun() = default;

void SquadRun::AfterFrame() {
    m_impl->AfterFrame();
}

bool SquadRun::InSquad() const {
    return m_impl->step == Impl::Step::InSquad;
}

}  // namespace survivor
