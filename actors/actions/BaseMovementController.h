// The base of every actor's movement component (survivors, creatures,
// animals): counted locks that let any number of sequences, steps and actions
// switch off movement, root motion, rotation, aiming or direction steering at
// once without knowing of each other, a direction that overrides the actor's
// own steering, and the ground snap that keeps the body pressed to the floor
// at every physics step. Subclasses do the moving and test the locks.
#pragma once

#include <array>
#include <cstdint>

#include "core/errors/IRecyclable.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/physics/Physics.h"

namespace platform {
class Rigidbody;
}

namespace game {

class GroundRaycaster;

class BaseMovementController : public platform::Component, public IRecyclable {
public:
    enum class LockAction : int32_t { Lock = 0, Unlock = 1 };

    static constexpr platform::Vector3 GRAVITY_MODIFIER{0.0f, -20.0f, 0.0f};
    static constexpr float PUSH_TO_FLOOR_FORCE = -20.0f;

    BaseMovementController();
    ~BaseMovementController() override;

    // Every count back to 0 and the network override off; the override
    // direction stays.
    void Recycle(bool recycleAll) override;
    // Takes the ground prober on the same object when none is set, and the
    // rigid body.
    void Start() override;

    // Lock adds a holder, Unlock removes one and never goes below 0; any
    // other value does nothing. Subclasses extend these and call them.
    virtual void LockApplyMovement(LockAction lockAction);
    virtual void LockAnimatorMovement(LockAction lockAction);
    virtual void LockApplyRotation(LockAction lockAction);
    virtual void LockAiming(LockAction lockAction);
    virtual void SetOverrideMovementDirection(const platform::Vector3& direction);
    // Counts like the others; once no holder is left and the network
    // override is off, the override direction is reset to zero.
    virtual void LockOverrideDirection(LockAction lockAction);

    // A feature is free only when no holder is left.
    bool CanApplyMovement() const { return m_applyMovementLock == 0; }
    bool CanApplyAnimatorMovement() const { return m_applyAnimatorMovementLock == 0; }
    bool CanApplyRotation() const { return m_applyRotationLock == 0; }
    bool CanApplyAim() const { return m_applyAimingLock == 0; }

    // Movement, rotation, root motion and aiming, in that order, through the
    // virtual operations so the subclasses' extensions run.
    void ToggleAll(LockAction lockAction);

    const platform::Vector3& OverrideDirection() const { return m_overrideDirection; }
    void ToggleServerOverrideDirection(bool toggle) { m_serverOverrideDirection = toggle; }
    bool IsOverridingMovementDirection() const {
        return m_serverOverrideDirection || m_applyOverrideVelocityLock > 0;
    }

    // Presses the body to the floor (or lets it fall); the subclasses call
    // it at every physics step. Allocates nothing.
    void SnapToGround();

    // The body set at start or by the subclass, else the object's own.
    platform::Rigidbody* MyRigidbody() const;
    bool ApplyGravity() const { return m_applyGravity; }
    void SetApplyGravity(bool apply) { m_applyGravity = apply; }
    // The actor template's setting; a prober set here is kept at start.
    void SetFloorLayerMask(int32_t mask) { m_floorLayerMask = mask; }
    void SetGroundRaycaster(GroundRaycaster* raycaster);

    // Fields: "floorLayerMask" (layer bits).
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // For subclasses that are handed their body before they start.
    void SetMyRigidbody(platform::Rigidbody* body);
    int32_t FloorLayerMask() const { return m_floorLayerMask; }

private:
    static void Count(int& count, LockAction lockAction);

    int32_t m_floorLayerMask = 0;
    platform::Ref<GroundRaycaster> m_raycaster;
    std::array<platform::RaycastHit, 1> m_reusableHits{};
    platform::Ray m_floorRaycastRay;
    platform::Ref<platform::Rigidbody> m_myRigidbody;
    bool m_hasRaycaster = false;
    int m_applyMovementLock = 0;
    int m_applyAnimatorMovementLock = 0;
    int m_applyRotationLock = 0;
    int m_applyAimingLock = 0;
    int m_applyOverrideVelocityLock = 0;
    bool m_serverOverrideDirection = false;
    platform::Vector3 m_overrideDirection;
    bool m_applyGravity = true;
};

}  // namespace game
