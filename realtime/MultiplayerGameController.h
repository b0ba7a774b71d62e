// The game's side of a realtime match: builds the player and mission blobs
// that a match is created with, unpacks the creator's mission blob on the
// joining device, and keeps the level's players in line with the match's
// player list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/BinaryStream.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "realtime/MatchEntityData.h"
#include "realtime/MultiplayerOptions.h"
#include "realtime/RTPlayerData.h"
#include "realtime/RTState.h"

namespace game {

class MissionData;
class SerializablePlayerData;
class SurvivorPlayer;

class MultiplayerGameController : public platform::Component {
public:
    using DoneCallback = std::function<void(bool success)>;

    static constexpr const char* PLAYER_JOINING_MSG = "PLAYER_JOINING_MSG";
    static constexpr const char* PLAYER_LEFT_MSG = "PLAYER_LEFT_MSG";

    // The first controller created; null without one.
    static MultiplayerGameController* Instance() { return s_instance.Get(); }

    // With the session's realtime state above ConnectingSocket, creates a
    // private match with the player's and the mission's blobs and the
    // entities. Otherwise only a warning: the callback is never called.
    void StartPrivateMatch(SurvivorPlayer* player, const std::shared_ptr<MissionData>& missionData,
                           const std::vector<MatchEntityData>& matchEntities,
                           DoneCallback callback);
    // Matchmaking only developer tools start: with the active level's mission
    // and entities, or with the ones given; the same state rule as above.
    void StartMatchmaking(SurvivorPlayer* player);
    void StartMatchmaking(SurvivorPlayer* player, const std::shared_ptr<MissionData>& missionData,
                          const std::vector<MatchEntityData>& matchEntities);

    // The player blob: equipment list, then male, skin colour, hair colour,
    // hair and beard as one byte each; standard base64.
    std::string GetPlayerConfigBase64(const SurvivorPlayer& player) const;
    // The mission blob: a mission flag, the mission's match-creation form
    // when there is one, and the authoritative-damage flag of the options
    // it selects.
    std::string GetMissionConfigBase64(MissionData* missionData);
    // A remote player's record from its match record; a blob that cannot be
    // read is logged and gives what was read until then.
    SerializablePlayerData ConfigToPlayer(const RTPlayerData& realTimePlayer) const;
    // Unpacks a mission blob: false, with no mission, for text that is not
    // base64 of a whole blob. A blob without a mission gives a record with
    // the defaults.
    bool Base64ToMission(const std::string& missionConfig64,
                         std::shared_ptr<MissionData>& missionData,
                         MultiplayerOptions& multiplayerOptions) const;

    // Creates the connected match players the level lacks and removes the
    // remote players the match no longer lists (all of them on exit).
    void SetupPlayers(bool exitFromMatch);
    void RegisterMatchPlayer(const RTPlayerData& realTimePlayer);
    void RemoveMatchPlayer(SurvivorPlayer* survivorPlayer);
    // In an online match, marks as host the given players whose id is the
    // first host of the session's player list; no one without one. The
    // party HUD is then rebuilt.
    void RefreshHostPlayer(const std::vector<SurvivorPlayer*>& allPlayers);
    // A developer aid: in a match, asks the server for the whole match state.
    void DevGetFullMatchState();
    // Whether a remote player's creation still runs.
    bool PlayersBeingCreated() const { return !m_pendingPlayerToBeCreated.empty(); }

    // The options of the current match: this device's when it built the
    // mission blob, the creator's once one was unpacked.
    const MultiplayerOptions& SelectedOptions() const { return m_selectedOptions; }
    void SetSelectedOptions(const MultiplayerOptions& options) { m_selectedOptions = options; }
    MultiplayerOptions m_selectedOptions;
    // Chosen from when a mission blob is built: the developer's in developer
    // mode. Without an asset the options keep their defaults.
    const MultiplayerOptionsSO* m_devMultiplayerOptions = nullptr;
    const MultiplayerOptionsSO* m_releaseMultiplayerOptions = nullptr;

    // "m_devMultiplayerOptions" and "m_releaseMultiplayerOptions": keys of
    // MultiplayerOptionsSO assets, optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;
    // In a match, marks the host again once the session names another one.
    void Update() override;
    void OnDestroy() override;

private:
    void OnRTStateChanged(RTState state, RTState previous);
    void OnPlayerJoined(const std::string& userId, bool complete);
    void OnPlayerLeft(const std::string& userId);
    void OnPlayerKicked(const std::string& userId);
    // Removes that remote player, if the level has one, with its toast.
    void RemoveRemotePlayer(const std::string& userId);
    void Unsubscribe();

    std::vector<std::string> m_pendingPlayerToBeCreated;
    // The session's host when the players were last marked.
    std::string m_markedHostUserId;
    bool m_subscribed = false;

    static inline platform::Ref<MultiplayerGameController> s_instance;
};

}  // namespace game
