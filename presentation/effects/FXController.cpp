/*
 * Routes animation and collision events to audio cues played at the component's own position.
 * FXController looks up its notifier in Start and subscribes two handlers, one for cue assets
 * passed directly and one for event names looked up in its list. CollisionSoundsController works
 * without a notifier: Awake checks for a collider, and each contact is then filtered by layer.
 */
#include "presentation/effects/FXController.h"

#include "actors/actions/AnimationNotifier.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(FXController);
REGISTER_COMPONENT(CollisionSoundsController);

void FXController::Deserialize(platform::JsonReader& reader) {
    // Presence is recorded apart from the text because an empty path is a valid value, meaning
    // this object, while a missing field means no lookup at all.
    m_hasNotifierPath = reader.Has("m_animationNotifier");
    reader.Optional("m_animationNotifier", m_animationNotifierPath);
    reader.Array(
        "m_events",
        [this](platform::JsonReader& node, size_t) {
            AnimationEventObject entry;
            node.Optional("m_type", entry.m_type);
            entry.m_audio.Deserialize(node, "m_audio");
            m_events.push_back(std::move(entry));
        },
        false);
}

void FXController::Start() {
    // A notifier set in code before Start takes precedence over the path.
    if (m_hasNotifierPath && !m_animationNotifier) {
        platform::Transform* holder = m_animationNotifierPath.empty()
                                          ? transform()
                                          : transform()->Find(m_animationNotifierPath);
        if (holder != nullptr)
            m_animationNotifier = holder->gameObject()->GetComponent<AnimationNotifier>();
    }
    AnimationNotifier* notifier = m_animationNotifier.Get();
    if (notifier == nullptr)
        return;
    // Both handlers capture this, so the connections are kept as members: they end with the
    // component, and a later event cannot reach a destroyed one.
    m_playSoundConnection = notifier->OnPlaySound.Connect(
        [this](const platform::ScriptableObject* asset) { AnimationNotifierOnOnPlaySound(asset); });
    m_animationEventConnection = notifier->OnAnimationEvent.Connect(
        [this](const std::string& type) { OnAnimationEvent(type); });
}

void FXController::AnimationNotifierOnOnPlaySound(const platform::ScriptableObject* asset) {
    // The cast gives null for a null asset as well as for one of another type.
    AudioCue cue(dynamic_cast<const AudioCueSO*>(asset));
    cue.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
}

void FXController::OnAnimationEvent(const std::string& type) {
    if (type.empty())
        return;
    // The loop does not stop at the first match, so two entries with one name both play.
    for (AnimationEventObject& entry : m_events) {
        if (entry.m_type == type && entry.m_audio.GetAudioCueSO() != nullptr)
            entry.m_audio.PlaySound(transform()->position(), DamageGroups::None,
                                    HearingIntensities::None);
    }
}

void CollisionSoundsController::Deserialize(platform::JsonReader& reader) {
    m_hitAudioCue.Deserialize(reader, "m_hitAudioCue");
    reader.Optional("m_layerMask", m_layerMask);
}

void CollisionSoundsController::Awake() {
    if (GetComponent<platform::Collider>() == nullptr) {
        platform::Debug::LogError(
            "[ERROR] The CollisionSoundsController requires a collider to work.");
        SetEnabled(false);
    }
}

void CollisionSoundsController::OnCollisionEnter(const platform::Collision& collision) {
    // The handler checks the flag itself, so a direct call on a disabled component stays silent
    // too.
    if (!enabled())
        return;
    const platform::GameObject* other = collision.gameObject();
    // The mask holds one bit per layer: 1 << 9 admits layer 9 and rejects layer 8.
    if (other == nullptr || !platform::LayerMask::Contains(m_layerMask, other->layer()))
        return;
    m_hitAudioCue.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
}

}  // namespace game
