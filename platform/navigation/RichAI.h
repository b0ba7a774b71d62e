// The path-following agent driven by hand: the owner asks where the agent
// would be after a step (MovementUpdate), may alter that (push it back onto
// the mesh, apply root motion) and commits it (FinalizeMovement). Paths are
// requested through the Seeker on the same object and followed over the
// active scene's navigation mesh; without a mesh the agent walks straight.
#pragma once

#include <memory>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

class Rigidbody;

class RichAI : public Component {
public:
    RichAI();
    ~RichAI() override;

    // The agent's own behaviour, for owners that leave it to the agent:
    // searching again by itself when the mesh changes under its path
    // (canSearch), and stepping itself at each physics step (canMove). An
    // owner that drives the agent by hand switches both off; its explicit
    // SearchPath, MovementUpdate and FinalizeMovement calls always work.
    void SetCanSearch(bool canSearch) { m_canSearch = canSearch; }
    bool CanSearch() const { return m_canSearch; }
    void SetCanMove(bool canMove) { m_canMove = canMove; }
    bool CanMove() const { return m_canMove; }
    // Turning toward the steering direction at `rotationSpeed`.
    void SetEnableRotation(bool enableRotation) { m_enableRotation = enableRotation; }
    bool EnableRotation() const { return m_enableRotation; }

    // Serialized: "maxSpeed" (m/s), "acceleration" (m/s^2), "rotationSpeed"
    // (degrees/s), "endReachedDistance" and "slowdownDistance" (m).
    float MaxSpeed() const { return m_maxSpeed; }
    void SetMaxSpeed(float maxSpeed);
    float acceleration = 10.0f;
    float rotationSpeed = 360.0f;
    float endReachedDistance = 0.2f;
    float slowdownDistance = 0.6f;

    // Where the agent heads. A destination moved while a path is followed
    // slides the path's end along the mesh; a new search is still needed for
    // a real detour.
    void SetDestination(const Vector3& destination);
    Vector3 Destination() const { return m_destination; }
    // Requests a path from the current position to the destination through
    // the Seeker; it arrives on a later frame.
    void SearchPath();
    bool PathPending() const;
    bool HasPath() const;

    // Within endReachedDistance of the path's end (measured on the path).
    bool ReachedEndOfPath() const;
    // A stopped agent keeps its path but slows to a halt.
    bool IsStopped() const { return m_isStopped; }
    void SetIsStopped(bool isStopped) { m_isStopped = isStopped; }
    // Along the path from the agent to its end; infinite without a path.
    float RemainingDistance() const;

    Vector3 Position() const;
    Vector3 Velocity() const { return m_velocity; }
    // The velocity the agent wants: toward the steering target at the speed
    // the slowdown allows.
    Vector3 DesiredVelocity() const { return m_desiredVelocity; }
    // The next corner of the path; the agent's position without a path.
    Vector3 SteeringTarget() const;

    // Where the agent would be, and how it would face, after `deltaTime`.
    // Nothing is committed.
    void MovementUpdate(float deltaTime, Vector3& nextPosition, Quaternion& nextRotation);
    // Commits a position (kept on the mesh) and rotation to the Rigidbody,
    // when the object has one, or to the transform, and advances the path.
    void FinalizeMovement(const Vector3& nextPosition, const Quaternion& nextRotation);
    // Moves the agent without walking; the current path is dropped.
    void Teleport(const Vector3& position);

    void Deserialize(JsonReader& reader) override;
    // With canMove on, one MovementUpdate and FinalizeMovement.
    void FixedUpdate() override;
    void OnDisable() override;

    // The Detour path corridor and its bookkeeping, kept out of this header.
    struct Impl;

private:
    Rigidbody* Body() const;
    void OnPathComplete(bool error, const std::vector<Vector3>& corners);

    std::unique_ptr<Impl> m_impl;
    float m_maxSpeed = 3.5f;
    bool m_canSearch = true;
    bool m_canMove = true;
    bool m_enableRotation = true;
    bool m_isStopped = false;
    Vector3 m_destination;
    Vector3 m_velocity;
    Vector3 m_desiredVelocity;
};

}  // namespace platform
