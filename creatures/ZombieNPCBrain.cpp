/*
 * Both path overrides run the base step first and then change gait through the movement
 * controller, skipping that when there is none. They act as a pair: the return selects the fastest
 * animation, the arrival restores the original speed index.
 */
#include "creatures/ZombieNPCBrain.h"

#include "creatures/NPCMovementController.h"
#include "platform/behavior/BehaviorTree.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(ZombieNPCBrain);

void ZombieNPCBrain::ReturnToNormalPath() {
    NPCBrain::ReturnToNormalPath();
    if (NPCMovementController* movement = MovementController())
        movement->SetFastestSpeedAnimation();
    ServerEntity* entity = GetServerEntity();
    if (entity != nullptr && entity->IsManagedLocally())
        entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
}

void ZombieNPCBrain::ReachedNormalPathStartPoint() {
    NPCBrain::ReachedNormalPathStartPoint();
    if (NPCMovementController* movement = MovementController())
        movement->SetOriginalMovementSpeedIndex();
}

// Writes only if the tree declares the variable and it holds another value, so binding again
// changes nothing.
void ZombieNPCBrain::BindTree() {
    NPCBrain::BindTree();
    if (platform::BehaviorTree* tree = BehaviorTree())
        if (auto storage =
                tree->Variables().Find<platform::Ref<ZombieNPCBrain>>(ZOMBIE_BRAIN_VARIABLE);
            storage && storage->Get() != this)
            *storage = this;
}

}  // namespace game
