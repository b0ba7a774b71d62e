// A loose limb: an amputation takes one from the object pools, places it at
// the severed joint of the body's amputable limb and lets it fall under
// physics; recycling puts it back, inactive and still.
#pragma once

#include <vector>

#include "core/pools/PoolInstances.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/AudioCue.h"

namespace game {

// The part of a body that can be cut off: the joint where it is cut and its
// bones, root first.
class AmputableLimb : public platform::Component {
public:
    platform::Transform* Joint() const { return m_joint.Get(); }
    void SetJoint(platform::Transform* joint) { m_joint = joint; }
    const std::vector<platform::Ref<platform::Rigidbody>>& RigidbodyChain() const {
        return m_rigidbodyChain;
    }
    void SetRigidbodyChain(const std::vector<platform::Rigidbody*>& chain) {
        m_rigidbodyChain.assign(chain.begin(), chain.end());
    }

private:
    platform::Ref<platform::Transform> m_joint;
    std::vector<platform::Ref<platform::Rigidbody>> m_rigidbodyChain;
};

class LimbModule : public PoolInstanceComponent {
public:
    const std::vector<platform::Ref<platform::Rigidbody>>& RigidbodyChain() const {
        return m_rigidbodyChain;
    }
    void SetRigidbodyChain(const std::vector<platform::Rigidbody*>& chain) {
        m_rigidbodyChain.assign(chain.begin(), chain.end());
    }

    // Puts the chain's root at the limb's joint and every further body in
    // the pose of the limb's body at the same index, all dynamic, and
    // activates the object. A chain that is empty, or longer than the
    // limb's, logs an error and leaves the limb inactive.
    void UseLimb(const AmputableLimb& amputableLimb);
    // The chain kinematic and the object inactive: free for its pool again.
    void Recycle(bool recycleAll) override;

    // Played where the limb is at every contact it makes, side None, at the
    // cue's own hearing intensity.
    AudioCue& HitSound() { return m_hitSound; }
    void OnCollisionEnter(const platform::Collision& collision) override;

protected:
    bool IsFree() const override;

private:
    std::vector<platform::Ref<platform::Rigidbody>> m_rigidbodyChain;
    AudioCue m_hitSound;
};

}  // namespace game
