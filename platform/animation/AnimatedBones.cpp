#include "platform/animation/AnimatedBones.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace platform {

Vector3 AnimatedBones::Evaluate(const std::vector<Key>& keys, float t) {
    if (keys.empty())
        return Vector3::zero();
    if (t <= keys.front().time)
        return keys.front().position;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t > b.time)
            continue;
        const float span = b.time - a.time;
        return span > 0.0f ? Vector3::Lerp(a.position, b.position, (t - a.time) / span)
                           : b.position;
    }
    return keys.back().position;
}

int AnimatedBones::BoneIndex(const std::string& path) {
    for (size_t i = 0; i < m_bones.size(); ++i) {
        if (m_bones[i].path == path)
            return static_cast<int>(i);
    }
    m_bones.push_back({path, {}, {}});
    return static_cast<int>(m_bones.size()) - 1;
}

void AnimatedBones::Deserialize(JsonReader& reader) {
    reader.Optional("layer", m_layer);
    if (m_layer < 0) {
        reader.Error("layer", "must not be negative");
        m_layer = 0;
    }
    m_states.clear();
    m_bones.clear();
    reader.Array(
        "states",
        [this](JsonReader& element, size_t) {
            State state;
            if (!element.Required("state", state.name))
                return;
            state.hash = Animator::StringToHash(state.name);
            element.Array(
                "bones",
                [this, &state](JsonReader& boneElement, size_t) {
                    std::string path;
                    if (!boneElement.Required("path", path))
                        return;
                    Curve curve;
                    curve.bone = BoneIndex(path);
                    boneElement.Array(
                        "keys",
                        [&curve](JsonReader& keyElement, size_t) {
                            Key key;
                            keyElement.Required("time", key.time);
                            keyElement.Required("position", key.position);
                            if (key.time < 0.0f || key.time > 1.0f)
                                keyElement.Error("time", "must lie within 0..1");
                            else
                                curve.keys.push_back(key);
                        },
                        true);
                    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                                     [](const Key& a, const Key& b) { return a.time < b.time; });
                    state.curves.push_back(std::move(curve));
                },
                true);
            m_states.push_back(std::move(state));
        },
        true);
}

void AnimatedBones::Awake() {
    m_animator = GetComponent<Animator>();
    if (!m_animator)
        Debug::LogWarning("[WARNING] " + gameObject()->name() +
                          ": animated bones without an animator stay at rest");
    for (Bone& bone : m_bones) {
        bone.transform = transform()->Find(bone.path);
        if (!bone.transform) {
            Debug::LogError("[ERROR] " + gameObject()->name() + ": no bone at '" + bone.path + "'");
            continue;
        }
        bone.rest = bone.transform->localPosition();
    }
}

const AnimatedBones::State* AnimatedBones::StateFor(int hash) const {
    for (const State& state : m_states) {
        if (state.hash == hash)
            return &state;
    }
    return nullptr;
}

Vector3 AnimatedBones::PositionIn(const State* state, int bone, float normalizedTime,
                                  bool loop) const {
    if (state != nullptr) {
        for (const Curve& curve : state->curves) {
            if (curve.bone != bone)
                continue;
            const float t = loop ? normalizedTime - std::floor(normalizedTime)
                                 : std::clamp(normalizedTime, 0.0f, 1.0f);
            return Evaluate(curve.keys, t);
        }
    }
    return m_bones[static_cast<size_t>(bone)].rest;
}

void AnimatedBones::LateUpdate() {
    const Animator* animator = m_animator.Get();
    if (animator == nullptr || m_layer >= animator->layerCount())
        return;
    const AnimatorStateInfo current = animator->GetCurrentAnimatorStateInfo(m_layer);
    const State* from = StateFor(current.shortNameHash);
    AnimatorStateInfo next;
    const State* to = nullptr;
    float toWeight = 0.0f;
    if (animator->IsInTransition(m_layer)) {
        next = animator->GetNextAnimatorStateInfo(m_layer);
        to = StateFor(next.shortNameHash);
        const std::vector<AnimatorClipInfo> clips = animator->GetCurrentAnimatorClipInfo(m_layer);
        toWeight = clips.empty() ? 0.0f : 1.0f - clips.front().weight;
    }
    for (size_t i = 0; i < m_bones.size(); ++i) {
        Transform* bone = m_bones[i].transform.Get();
        if (bone == nullptr)
            continue;
        const int index = static_cast<int>(i);
        Vector3 position = PositionIn(from, index, current.normalizedTime, current.loop);
        if (toWeight > 0.0f)
            position = Vector3::Lerp(
                position, PositionIn(to, index, next.normalizedTime, next.loop), toWeight);
        bone->SetLocalPosition(position);
    }
}

}  // namespace platform
