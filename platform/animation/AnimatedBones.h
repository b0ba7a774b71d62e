// The bones an object's clips move. The headless animator plays its states
// without poses; an object whose bone positions matter to the game (a
// survivor's feet, whose lift off the ground tells its steps) names here, per
// state of one animator layer, the local position each bone follows over one
// pass of the state. After each animator update (in LateUpdate) every named
// bone takes the blend of the layer's current state and, during a
// transition, of the state it is heading for; a state without a curve for a
// bone holds it at its rest position, where it stood when the object awoke.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class Animator;
class JsonReader;
class Transform;

class AnimatedBones : public Component {
public:
    // One key of a curve: the local position at a normalized time of the
    // state's pass (0 its start, 1 its end).
    struct Key {
        float time = 0.0f;
        Vector3 position;
    };

    // The curve's position at normalized time t: linear between the keys
    // (sorted by time), the first key's before it, the last key's after it.
    // Zero for an empty curve.
    static Vector3 Evaluate(const std::vector<Key>& keys, float t);

    // Fields: "layer" (the animator layer, 0), "states": [ { "state": name,
    // "bones": [ { "path": a path below this object, "keys": [ { "time": t,
    // "position": [x, y, z] } ] } ] } ]. Times lie within 0..1.
    void Deserialize(JsonReader& reader) override;
    void Awake() override;
    void LateUpdate() override;

private:
    struct Bone {
        std::string path;
        Ref<Transform> transform;
        Vector3 rest;
    };
    struct Curve {
        int bone = -1;  // index into m_bones
        std::vector<Key> keys;
    };
    struct State {
        std::string name;
        int hash = 0;
        std::vector<Curve> curves;
    };

    int BoneIndex(const std::string& path);
    const State* StateFor(int hash) const;
    // The bone's position in a state at its normalized time.
    Vector3 PositionIn(const State* state, int bone, float normalizedTime, bool loop) const;

    int m_layer = 0;
    std::vector<Bone> m_bones;
    std::vector<State> m_states;
    Ref<Animator> m_animator;
};

}  // namespace platform
