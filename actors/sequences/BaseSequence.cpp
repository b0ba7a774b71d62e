/*
 * Keeps the running mode of a sequence and tells its player when it stops. Mode changes requested
 * from outside pass through SetRunningMode, which refuses two transitions, while End writes None
 * directly. The link to the player is a reference that may be empty, so it is tested before each
 * use. The template's settings are read separately from JSON.
 */
#include "actors/sequences/BaseSequence.h"

#include "actors/sequences/ClassName.h"
#include "actors/sequences/SequencePlayer.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

SequencePlayer* BaseSequence::Player() const {
    return m_player.Get();
}

void BaseSequence::SetRunningMode(SequenceRunningModes runningMode) {
    const std::string objectName = gameObject() != nullptr ? gameObject()->name() : name();
    // Background is left only by ending: Background to None to Running passes, Background straight
    // to Running does not.
    if (m_runningMode == SequenceRunningModes::Background &&
        runningMode == SequenceRunningModes::Running) {
        platform::Debug::LogError(
            platform::Format("Sequence {0} {1} can't go from Background to Running. The sequence "
                             "must to be ended first",
                             ClassNameOf(*this), objectName));
        return;
    }
    // Only a sequence that is already playing can move to the background, so the accepted path is
    // None, Running, Background.
    if (m_runningMode == SequenceRunningModes::None &&
        runningMode == SequenceRunningModes::Background) {
        platform::Debug::LogError(platform::Format(
            "Sequence {0} {1} can't go from None to Background. The sequence must to be Running "
            "in order to change it to Background",
            ClassNameOf(*this), objectName));
        return;
    }
    m_runningMode = runningMode;
}

std::string BaseSequence::ToString() const {
    const SequencePlayer* player = Player();
    return platform::Format(
        "{0}, {1}: {2}, {3}: {4}, {5}: {6}, {7}: {8}",
        gameObject() != nullptr ? gameObject()->name() : name(), "m_sequenceType", m_sequenceType,
        "m_sequencePriority", m_sequencePriority, "m_player",
        player != nullptr ? player->ToString() : std::string(), "m_runningMode", m_runningMode);
}

void BaseSequence::SetOwner(platform::GameObject* owner) {
    m_owner = owner;
}

void BaseSequence::End(SequenceEndModes endMode) {
    if (m_runningMode == SequenceRunningModes::None)
        return;
    // The mode is cleared before the player is told, so a nested call to End from there returns at
    // the guard above instead of notifying twice. The object is deactivated last, after the player
    // has been told.
    m_runningMode = SequenceRunningModes::None;
    if (SequencePlayer* player = Player())
        player->SequenceWantsToStop(this, endMode);
    if (gameObject() != nullptr)
        gameObject()->SetActive(false);
}

void BaseSequence::Deserialize(platform::JsonReader& reader) {
    reader.RequiredEnum("sequenceType", m_sequenceType, SequenceTypeNames());
    reader.OptionalEnum("sequencePriority", m_sequencePriority, SequencePriorityNames());
    reader.Optional("canRunInBackground", m_canRunInBackground);
}

std::string BaseSequence::OwnerName() const {
    const platform::GameObject* owner = Owner();
    return owner != nullptr ? owner->name() : std::string("None");
}

}  // namespace game
