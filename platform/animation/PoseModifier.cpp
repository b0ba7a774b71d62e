/*
 * Runs the enabled modifiers at the end of each frame and keeps their corrections reversible.
 * OnEnable and OnDisable maintain one shared list per pass, which SolveAll walks in pass order.
 * Begin and End bracket each correction of a held bone, and Release undoes it.
 */
#include "platform/animation/PoseModifier.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// The enabled modifiers by pass, in the order they were switched on.
struct Registry {
    std::vector<Ref<PoseModifier>> passes[2];
    bool subscribed = false;
};
Registry& R() {
    static Registry r;
    return r;
}

}  // namespace

void PoseModifier::SolveAll(float deltaTime) {
    for (auto& pass : R().passes) {
        // Iterates over a copy, since a Solve may switch modifiers on or off and so change the
        // list.
        const std::vector<Ref<PoseModifier>> snapshot = pass;
        for (const Ref<PoseModifier>& ref : snapshot) {
            // Checked again at its turn: an earlier Solve may have destroyed or disabled this one.
            if (PoseModifier* m = ref.Get(); m != nullptr && m->isActiveAndEnabled())
                m->Solve(deltaTime);
        }
        std::erase_if(pass, [](const Ref<PoseModifier>& r) { return !r; });
    }
}

void PoseModifier::OnEnable() {
    Registry& r = R();
    // The registry outlives the modifiers, so one subscription serves them all.
    if (!r.subscribed) {
        Engine::endOfFrame().Subscribe(&r, [] { SolveAll(Time::deltaTime()); });
        r.subscribed = true;
    }
    auto& pass = r.passes[static_cast<int>(m_pass)];
    if (std::find(pass.begin(), pass.end(), this) == pass.end())
        pass.emplace_back(this);
}

void PoseModifier::OnDisable() {
    std::erase_if(R().passes[static_cast<int>(m_pass)],
                  [this](const Ref<PoseModifier>& r) { return !r || r == this; });
    for (HeldBone* slot : HeldBones())
        Release(*slot);
}

Transform* PoseModifier::Begin(HeldBone& slot, Transform* bone) {
    // The solver was given another bone, so the old one is put back first.
    if (slot.held && slot.bone.Get() != bone)
        Release(slot);
    if (bone == nullptr)
        return nullptr;
    // An exact match with the recorded result means nothing else has written the bone; after a
    // mismatch, the present pose becomes the new unsolved one.
    if (slot.held && bone->localPosition() == slot.solvedPosition &&
        bone->localRotation() == slot.solvedRotation)
        bone->SetLocalPositionAndRotation(slot.unsolvedPosition, slot.unsolvedRotation);
    slot.bone = bone;
    slot.unsolvedPosition = bone->localPosition();
    slot.unsolvedRotation = bone->localRotation();
    slot.held = true;
    return bone;
}

void PoseModifier::End(HeldBone& slot) {
    if (Transform* bone = slot.bone.Get()) {
        slot.solvedPosition = bone->localPosition();
        slot.solvedRotation = bone->localRotation();
    }
}

void PoseModifier::Release(HeldBone& slot) {
    Transform* bone = slot.bone.Get();
    if (slot.held && bone != nullptr && bone->localPosition() == slot.solvedPosition &&
        bone->localRotation() == slot.solvedRotation)
        bone->SetLocalPositionAndRotation(slot.unsolvedPosition, slot.unsolvedRotation);
    slot.held = false;
    slot.bone = nullptr;
}

}  // namespace platform
