// Moves the local player into a squad member's realtime match from an
// invitation: leaves any current match, loads behind the loading screen the
// mission scene the match's creator plays, with the creator's mission record,
// and builds the other players. A failed join goes back to the previous
// scene. One instance lives on the persistent objects for the app run.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/data/GenericDataContainer.h"
#include "flow/InitBootstrap.h"
#include "platform/object/Object.h"
#include "realtime/MatchInvite.h"

namespace game {

class MissionData;

class JoinMatchInitBootstrap : public InitBootstrap {
public:
    // Each wait of a join that has a time-out, in unscaled seconds.
    static constexpr float DEFAULT_TIMEOUT = 10.0f;
    static constexpr float LEAVE_TIME_OUT = 5.0f;
    static constexpr float LOADING_TIME_OUT = 30.0f;
    // How long an invitation built for a squad member's match stays valid.
    static constexpr double FAKE_INVITE_MINUTES = 5.0;

    // The first one created; null without one.
    static JoinMatchInitBootstrap* Instance() { return s_instance.Get(); }
    // From the start of a join until it finishes.
    static bool JoiningMatch() { return s_joiningMatch; }

    // An expired invitation is logged and refused (false). Otherwise the
    // instance is recycled, takes the invitation and starts; true. False,
    // logged, without an instance.
    static bool JoinToPrivateMatch(const MatchInvite& matchInvite);
    // Joins a squad member's match with an invitation built here, expiring
    // five minutes after the current server time.
    static bool JoinToPrivateMatch(const std::string& matchId, const std::string& matchCreatorId,
                                   const std::string& matchCreatorName);

    // Whether a peer's mission record may send this device to `sceneName`:
    // only the scene of a known mission level (no city, no other screen).
    static bool IsMissionLevelScene(const MissionData& missionData, std::string_view sceneName);

    // Where the creator's mission record sends this device: the scene, the
    // scene-load data and whether the level is played by day.
    struct ReceivedMissionLoad {
        std::string sceneName;
        GenericDataContainer data;
        bool isDay = true;
    };
    // False, with the cancel text in `error`, for a record without a scene
    // name or one whose scene is not a level of a known mission.
    static bool PrepareReceivedMissionLoad(const std::shared_ptr<MissionData>& missionData,
                                           ReceivedMissionLoad& load, std::string& error);

    const MatchInvite& Invite() const { return m_matchInvite; }

    // Clears JoiningMatch. With errors: rejects the invitation, leaves the
    // match and has the loading go back to the last scene that loaded.
    void FinishInitBootstrap() override;
    void InitBootstrapRecycle(bool recycleAllCall) override;

    // A later one destroys itself.
    void Awake() override;
    void OnDestroy() override;

protected:
    platform::Routine StartInitRoutine() override;

private:
    MatchInvite m_matchInvite;
    // The loading failed and went back by itself; no second fallback.
    bool m_loadingFellBack = false;

    static inline platform::Ref<JoinMatchInitBootstrap> s_instance;
    static inline bool s_joiningMatch = false;
    // Puts the class-wide state above back as a new run finds it; registered
    // with RunState, run by Engine::Reset.
    static const bool s_runStateReset;
};

}  // namespace game
