// The movement helper of creatures that keep the path agent's own step: it
// switches the agent's maximum speed between walking and running and slows
// the step with the actor's speed stat.
#pragma once

#include "creatures/AIMovementHelper.h"

namespace game {

class ActorStat;

class RichAIMovementHelper : public AIMovementHelper {
public:
    RichAIMovementHelper();
    ~RichAIMovementHelper() override;

    // Records the agent's maximum speed as the running speed and looks the
    // Speed stat up. No ground raycaster is noted: the slope tilt of these
    // creatures samples the terrain.
    void Start() override;
    void FixedUpdate() override;

    void ChooseRandomMovementAnimation(int32_t /*seed*/) override {}
    void SetFastestSpeedAnimation() override {}
    // The agent's maximum speed: the walk speed when true, the running
    // speed recorded at start when false.
    void SetWalk(bool option) override;
    // A Speed stat below 1 shortens the horizontal step; above 1 it never
    // speeds the agent up.
    platform::Vector3 ModifyNextPosition(const platform::Vector3& rigidbodyPosition,
                                         const platform::Vector3& nextPosition) override;

    float WalkSpeed() const { return m_walkSpeed; }
    float OriginalSpeed() const { return m_originalSpeed; }

    // Fields: the base's and "m_walkSpeed" (optional, 0.5).
    void Deserialize(platform::JsonReader& reader) override;

private:
    void FetchSpeedStat();

    float m_walkSpeed = 0.5f;
    float m_originalSpeed = 0.0f;
    // The same object's stat module outlives the component's use.
    ActorStat* m_speedStat = nullptr;
};

}  // namespace game
