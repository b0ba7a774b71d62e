// Forwards the animator's root motion to a chosen parent transform, so an
// animation can carry the whole actor (the intro, deaths, root-motion
// creatures) while the animator sits on a child model. Sits on the animator's
// object; while it is there the animator leaves its own transform alone.
//
// Defined wholly in this header so that the actor framework, which finds it
// on an animator's object, needs no link to this library (which links the
// framework).
#pragma once

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"

namespace game {

class RootMotionBypass : public platform::Component, public platform::IAnimatorMoveReceiver {
public:
    // While set, each root motion of the animator moves RootParent.
    bool AutoApplyRootMotionMovement() const { return m_rootMotion; }
    void SetAutoApplyRootMotionMovement(bool apply) { m_rootMotion = apply; }
    // The transform the root motion moves: the top of the object's
    // hierarchy (the actor's root) unless another one is chosen.
    platform::Transform* RootParent() const { return m_rootParent.Get(); }
    void SetRootParent(platform::Transform* rootParent) { m_rootParent = rootParent; }

    // Serialized field: "rootMotion" (bool, default false).
    void Deserialize(platform::JsonReader& reader) override {
        reader.Optional("rootMotion", m_rootMotion);
    }
    void Awake() override {
        m_animator = GetComponent<platform::Animator>();
        if (!m_rootParent)
            m_rootParent = transform()->root();
    }
    void OnAnimatorMove() override {
        platform::Animator* animator = m_animator.Get();
        platform::Transform* root = m_rootParent.Get();
        if (!m_rootMotion || animator == nullptr || root == nullptr)
            return;
        root->SetPositionAndRotation(root->position() + animator->deltaPosition(),
                                     root->rotation() * animator->deltaRotation());
    }

private:
    platform::Ref<platform::Animator> m_animator;
    platform::Ref<platform::Transform> m_rootParent;
    bool m_rootMotion = false;
};

}  // namespace game
