// Click-to-move testers for test scenes: a release of the primary pointer on
// the floor sends path agents or creatures' movement there; a press on
// anything sends the creature (or the agents) on the tester's own object to
// the point hit.
#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class RichAI;
}

namespace game {

class NPCMovementController;

// Every path agent of the scene walks to the floor point released on.
class PointAndClickAIGeneric : public platform::Component {
public:
    // Collects every active path agent of the active scene.
    void UpdateList();
    const std::vector<platform::Ref<platform::RichAI>>& Agents() const { return m_ai; }
    void SetFindOnAwake(bool find) { m_findOnAwake = find; }

    void Awake() override;
    // A release on the floor: each agent gets the point and searches a path
    // at once.
    void Update() override;
    // "m_findOnAwake", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_findOnAwake = false;
    std::vector<platform::Ref<platform::RichAI>> m_ai;
};

// The listed creatures' movement walks (or runs) to the floor point released
// on.
class PointAndClickAIMovementTester : public platform::Component {
public:
    void SetZombies(const std::vector<NPCMovementController*>& zombies);
    void SetWalk(bool walk) { m_walk = walk; }

    void Update() override;
    // "m_walk", optional; the creatures are given in code.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<platform::Ref<NPCMovementController>> m_zombies;
    bool m_walk = false;
};

// A press of the primary pointer casts a ray from the main camera through
// the pointer, however far: on a hit, the creature's brain on this object
// runs there; without a brain, the object's path agent goes there.
class RichAITester : public platform::Component {
public:
    void Update() override;
};

}  // namespace game
