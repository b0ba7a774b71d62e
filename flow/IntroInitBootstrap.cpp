#include "flow/IntroInitBootstrap.h"

#include <cfloat>

#include "camera_hud/CameraManager.h"
#include "flow/GameInitBootstrap.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(IntroInitBootstrap);

namespace {

using LockAction = BaseMovementController::LockAction;

Survivor* MainSurvivor() {
    const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr ? player->GetSurvivor() : nullptr;
}

void ToggleLocks(HumanController& controller, LockAction action) {
    controller.LockApplyMovement(action);
    controller.LockApplyRotation(action);
    controller.LockAnimatorMovement(action);
}

}  // namespace

platform::PlayableDirector* IntroInitBootstrap::PlayableDirector() const {
    return m_playableDirector.Get();
}

void IntroInitBootstrap::SetPlayableDirector(platform::PlayableDirector* director) {
    m_playableDirector.Set(director);
}

void IntroInitBootstrap::Deserialize(platform::JsonReader& reader) {
    InitBootstrap::Deserialize(reader);
    ForEachPart(PartReader(reader));
    reader.Optional("m_hasPlayerTrack", m_hasPlayerTrack);
    reader.Optional("m_playerTrackName", m_playerTrackName);
    reader.Optional("m_hasCameraTrack", m_hasCameraTrack);
    reader.Optional("m_cameraTrackName", m_cameraTrackName);
    reader.Optional("m_autoStart", m_autoStart);
    reader.Optional("m_manuallyChangePlayerState", m_manuallyChangePlayerState);
    reader.Optional("m_initialDelay", m_initialDelay);
}

void IntroInitBootstrap::Awake() {
    InitBootstrap::Awake();
    ForEachPart(PartResolver(*this));
}

void IntroInitBootstrap::Start() {
    if (m_autoStart)
        StartInit(nullptr);
}

void IntroInitBootstrap::PlayIntro(float delay) {
    if (IsRunning() || HasFinished())
        return;
    m_initialDelay = delay;
    StartInit(nullptr);
}

std::string IntroInitBootstrap::CinematicName() const {
    const platform::PlayableDirector* director = m_playableDirector.Get();
    const platform::TimelineAsset* asset =
        director != nullptr ? director->playableAsset() : nullptr;
    return asset != nullptr ? asset->name() : std::string();
}

platform::Routine IntroInitBootstrap::StartInitRoutine() {
    m_isSafeToDisable = true;
    while (GameInitBootstrap::IsInitRunning())
        co_await platform::NextFrame{};
    do {
        co_await platform::NextFrame{};
    } while (MainSurvivor() == nullptr);

    platform::Ref<Survivor> survivor(MainSurvivor());
    HumanController* controller = survivor->GetComponent<HumanController>();
    if (controller == nullptr) {
        CancelInitBootstrap("The player " + survivor->gameObject()->name() +
                            " has no HumanController. Can't start the intro.");
        co_return;
    }
    ToggleLocks(*controller, LockAction::Lock);
    m_lockedController = controller;

    while (m_initialDelay > 0.0f) {
        m_initialDelay -= platform::Time::deltaTime();
        co_await platform::NextFrame{};
    }

    ForEachPart(PartResolver(*this));
    platform::PlayableDirector* director = m_playableDirector.Get();
    if (!survivor || director == nullptr) {
        CancelInitBootstrap(!survivor ? "The player's survivor is gone. Can't start the intro."
                                      : "There is no cinematic player. Can't start the intro.");
        co_return;
    }
    director->Stop();
    bool playerTrackFound = false;
    bool cameraTrackFound = false;
    if (const platform::TimelineAsset* asset = director->playableAsset()) {
        for (const platform::TrackAsset& track : asset->GetOutputTracks()) {
            if (m_hasPlayerTrack && track.type() == platform::TrackType::Animation &&
                track.name() == m_playerTrackName) {
                playerTrackFound = true;
                platform::Transform* body = survivor->transform();
                body->SetParent(transform(), true);
                if (platform::Transform* anchor = m_playerAnchor.Get()) {
                    body->SetPositionAndRotation(anchor->position(), anchor->rotation());
                    anchor->gameObject()->SetActive(false);
                }
                HumanAnimatorHelper* helper =
                    survivor->gameObject()->GetComponentInChildren<HumanAnimatorHelper>(true);
                director->SetGenericBinding(track,
                                            helper != nullptr ? helper->GetAnimator() : nullptr);
            } else if (m_hasCameraTrack && track.type() == platform::TrackType::VirtualCamera &&
                       track.name() == m_cameraTrackName) {
                cameraTrackFound = true;
                CameraManager* cameras = CameraManager::Instance();
                director->SetGenericBinding(track, cameras != nullptr ? cameras->Brain() : nullptr);
            }
        }
    }
    if (m_hasPlayerTrack && !playerTrackFound) {
        CancelInitBootstrap("Can't find a player track with the name " + m_playerTrackName +
                            " in the TimeLine: " + CinematicName() + ". Can't start the intro.");
        co_return;
    }
    if (m_hasCameraTrack && !cameraTrackFound) {
        CancelInitBootstrap("Can't find a camera track with the name " + m_cameraTrackName +
                            " in the TimeLine: " + CinematicName() + ". Can't start the intro.");
        co_return;
    }

    if (!survivor->ToggleIntroMode(true)) {
        CancelInitBootstrap("The player " + survivor->gameObject()->name() +
                            " failed be enter in Intro Mode.");
        co_return;
    }
    m_introModeSurvivor = survivor.Get();

    director->Play();
    const auto playing = BeginState("Playing Intro", FLT_MAX);
    co_await platform::WaitWhile([this] {
        const platform::PlayableDirector* current = m_playableDirector.Get();
        return current != nullptr && current->isPlaying();
    });
    playing->Finish();
    FinishInitBootstrap();
}

void IntroInitBootstrap::ReleaseSurvivor() {
    if (platform::PlayableDirector* director = m_playableDirector.Get();
        director != nullptr && m_introModeSurvivor)
        director->Stop();
    if (Survivor* survivor = m_introModeSurvivor.Get(); survivor != nullptr) {
        m_introModeSurvivor.Reset();
        if (!m_manuallyChangePlayerState)
            survivor->ToggleIntroMode(false);
    }
    if (HumanController* controller = m_lockedController.Get(); controller != nullptr) {
        m_lockedController.Reset();
        ToggleLocks(*controller, LockAction::Unlock);
    }
}

void IntroInitBootstrap::FinishInitBootstrap() {
    if (!HasFinished())
        ReleaseSurvivor();
    InitBootstrap::FinishInitBootstrap();
}

void IntroInitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    ReleaseSurvivor();
    InitBootstrap::InitBootstrapRecycle(recycleAllCall);
}

}  // namespace game
