// The values an animator hands out: the state info of a layer, the clips and
// their timed events, and the interfaces through which the components of an
// animator's object hear its clip events and its root motion.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ScriptableObject;

// The stable 32-bit hash under which animators know parameters, states and
// tags (FNV-1a of the UTF-8 bytes); Animator::StringToHash gives the same.
int AnimatorHash(std::string_view name);

// One layer's state as it was at the last update (or Play/CrossFade).
struct AnimatorStateInfo {
    int fullPathHash = 0;   // hash of "<layer name>.<state name>"
    int shortNameHash = 0;  // hash of the state name
    int tagHash = 0;        // hash of the state's tag ("" when untagged)
    // Not wrapped: 1.5 is halfway through the second loop. A state that does
    // not loop keeps counting past 1 while it holds its last frame.
    float normalizedTime = 0.0f;
    // Seconds one pass of the state takes at its own speed and multiplier
    // (the clip length when that product is 0).
    float length = 0.0f;
    bool loop = false;
    float speed = 1.0f;            // the state's own speed
    float speedMultiplier = 1.0f;  // its multiplier parameter, 1 without one

    bool IsName(std::string_view name) const {
        const int hash = AnimatorHash(name);
        return hash == shortNameHash || hash == fullPathHash;
    }
    bool IsTag(std::string_view tag) const { return AnimatorHash(tag) == tagHash; }
};

class AnimationClip;

// A clip of a state as the layer plays it.
struct AnimatorClipInfo {
    const AnimationClip* clip = nullptr;
    float weight = 0.0f;
};

// A marked moment of a clip that calls the object's receivers by name. In a
// clip only the content fields are set; a fired copy also says where it came
// from.
struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    // A definition asset named by the content, resolved when the controller
    // loads; null when the event names none.
    const ScriptableObject* objectReferenceParameter = nullptr;

    AnimatorStateInfo animatorStateInfo;
    AnimatorClipInfo animatorClipInfo;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;                 // seconds
    std::vector<AnimationEvent> events;  // sorted by time
};

// Implemented by components on an animator's object that want its clip
// events. Every such component of the object hears every event, enabled or
// not, as the engine's messages reach disabled scripts too.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationClipEvent(const AnimationEvent& e) = 0;
};

// Implemented by a component on an animator's object that takes over its
// root motion: the animator then calls it after every update instead of
// moving its own transform, and the component reads deltaPosition() and
// deltaRotation().
class IAnimatorMoveReceiver {
public:
    virtual ~IAnimatorMoveReceiver() = default;
    virtual void OnAnimatorMove() = 0;
};

}  // namespace platform
