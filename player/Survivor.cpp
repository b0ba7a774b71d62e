#include "player/Survivor.h"

#include "actors/player/GenericAnimationSequence.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorStatModule.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "player/SurvivorPlayer.h"

namespace game {

ActorStatModule* Survivor::GetActorStatModule() const {
    return GetComponent<ActorStatModule>();
}

SurvivorPlayer* Survivor::Player() const {
    return m_player.Get();
}

void Survivor::SetPlayer(SurvivorPlayer* player) {
    m_player = player;
}

void Survivor::CreateVisualSurvivor(std::function<void(bool)> callback, bool /*firstTime*/) {
    SurvivorPlayer* player = m_player.Get();
    if (player == nullptr) {
        if (callback)
            callback(false);
        return;
    }
    m_look.isMale = player->IsMale();
    m_look.hairIndex = player->HairIndex();
    m_look.beardIndex = player->BeardIndex();
    m_look.hairColorIndex = player->HairColorIndex();
    m_look.skinColorIndex = player->SkinColorIndex();
    ++m_visualBuilds;
    if (callback)
        callback(true);
}

void Survivor::OptionsChanged() {
    SurvivorPlayer* player = m_player.Get();
    if (!m_isLocalPlayer || player == nullptr)
        return;
    m_autoAim360 = player->OptionsData().UseSimpleControllers();
}

GenericAnimationSequence* Survivor::PlayAnimation(const std::string& animName, float duration,
                                                  bool showProgressBar, const std::string& sprite,
                                                  SequenceTypes sequenceType,
                                                  const AudioCue* /*audioCue*/,
                                                  std::function<void(bool)> callback) {
    ActorStateSwitcher* switcher = GetComponent<ActorStateSwitcher>();
    SequencePlayer* player =
        switcher != nullptr ? switcher->Player() : GetComponent<SequencePlayer>();
    if (sequenceType == SequenceTypes::None && player != nullptr) {
        for (const auto& instance : player->Sequences()) {
            auto* generic = dynamic_cast<GenericAnimationSequence*>(instance.Get());
            if (generic != nullptr && generic->HasAnim(animName))
                sequenceType = generic->SequenceType();
        }
    }
    if (sequenceType == SequenceTypes::None || switcher == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] No GenericAnimationSequence handles {0}", animName));
        if (callback)
            callback(false);
        return nullptr;
    }
    if (m_animationParam == nullptr)
        m_animationParam = std::make_shared<GenericAnimationSequenceParam>(sequenceType);
    m_animationParam->OverrideParams(sequenceType, animName, duration, showProgressBar, sprite,
                                     callback);
    if (switcher->GetCurrentStateType() == sequenceType) {
        auto* running = dynamic_cast<GenericAnimationSequence*>(switcher->RunningSequence());
        if (running != nullptr && running->TryMerge(*m_animationParam))
            return running;
    }
    if (!switcher->TryToChangeState(m_animationParam)) {
        if (callback)
            callback(false);
        return nullptr;
    }
    return dynamic_cast<GenericAnimationSequence*>(switcher->RunningSequence());
}

bool Survivor::ToggleIntroMode(bool toggle) {
    ActorStateSwitcher* switcher = GetComponent<ActorStateSwitcher>();
    if (toggle)
        return switcher != nullptr &&
               switcher->TryToChangeState(std::make_shared<SequenceParam>(SequenceTypes::Intro));
    if (switcher == nullptr || switcher->GetCurrentStateType() != SequenceTypes::Intro ||
        !switcher->TryToStopState(SequenceTypes::Intro)) {
        platform::Debug::LogError("[ERROR] There isn't an intro sequence running in player: " +
                                  gameObject()->name());
        return false;
    }
    return true;
}

}  // namespace game
