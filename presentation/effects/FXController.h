// Plays the sounds an animation's own clips ask for through the animation
// notifier: a sound-cue asset named by a clip event, or a named animation
// event mapped to a cue here.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/AudioCue.h"

namespace platform {
class ScriptableObject;
}

namespace game {

class AnimationNotifier;

class FXController : public platform::Component {
public:
    struct AnimationEventObject {
        std::string m_type;  // the event's name, matched exactly
        AudioCue m_audio;
    };

    void SetAnimationNotifier(AnimationNotifier* notifier) { m_animationNotifier = notifier; }
    std::vector<AnimationEventObject>& Events() { return m_events; }

    // A clip's play-sound event: the asset played as a cue when it is a cue
    // definition (anything else makes a cue that plays nothing).
    void AnimationNotifierOnOnPlaySound(const platform::ScriptableObject* asset);
    // Every entry of that name whose cue has a definition plays; an empty
    // name plays nothing.
    void OnAnimationEvent(const std::string& type);

    // Fields "m_animationNotifier" (the path below this object of the
    // notifier's object, "" for this object) and "m_events" ({ "m_type",
    // "m_audio": a cue key }), optional.
    void Deserialize(platform::JsonReader& reader) override;
    // Listens to the notifier, when one is set.
    void Start() override;

private:
    platform::Ref<AnimationNotifier> m_animationNotifier;
    std::string m_animationNotifierPath;
    bool m_hasNotifierPath = false;
    std::vector<AnimationEventObject> m_events;
    platform::ScopedConnection m_playSoundConnection;
    platform::ScopedConnection m_animationEventConnection;
};

// Plays a hit sound when its object's collider starts touching something on
// one of its layers.
class CollisionSoundsController : public platform::Component {
public:
    AudioCue& HitAudioCue() { return m_hitAudioCue; }
    void SetLayerMask(int mask) { m_layerMask = mask; }

    // Fields "m_hitAudioCue" (a cue key) and "m_layerMask", optional.
    void Deserialize(platform::JsonReader& reader) override;
    // Without a collider on its object it logs and switches itself off.
    void Awake() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    AudioCue m_hitAudioCue;
    int m_layerMask = -1;  // every layer
};

}  // namespace game
