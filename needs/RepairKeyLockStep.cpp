#include "needs/RepairKeyLockStep.h"

#include "needs/RepairableKeyLock.h"
#include "platform/object/GameObject.h"
#include "player/Survivor.h"
#include "screens/RepairWindow.h"

namespace game {

bool RepairKeyLockStep::IsLocalSurvivor() const {
    const platform::GameObject* owner = Owner();
    const Survivor* survivor = owner != nullptr ? owner->GetComponent<Survivor>() : nullptr;
    return survivor != nullptr && survivor->IsLocalPlayer();
}

void RepairKeyLockStep::Start() {
    SequenceStep::Start();
    if (!IsLocalSurvivor())
        return;
    RepairableKeyLock* keyLock = m_repairableKeyLock.Get();
    RepairWindow* window = nullptr;
    if (keyLock == nullptr ||
        !RepairWindow::OpenRepairWindow(WindowOpenModes::Single, Owner()->GetComponent<Survivor>(),
                                        keyLock, window)) {
        End(SequenceEndModes::Error);
        return;
    }
    m_repairWindow = window;
    // TODO: the repair window's tutorial bridge, while the first tutorial
    // scene is not completed, comes with the tutorial (world_map/).
}

void RepairKeyLockStep::Update() {
    SequenceStep::Update();
    if (!IsRunning())
        return;
    const RepairableKeyLock* keyLock = m_repairableKeyLock.Get();
    if (keyLock != nullptr && keyLock->IsRepaired()) {
        End(SequenceEndModes::Success);
        return;
    }
    if (!IsLocalSurvivor())
        return;
    const RepairWindow* window = m_repairWindow.Get();
    if (window == nullptr || !window->IsOpened())
        End(SequenceEndModes::Success);
}

void RepairKeyLockStep::End(SequenceEndModes endMode) {
    if (RepairWindow* window = m_repairWindow.Get(); window != nullptr && window->IsOpened())
        window->Close(WindowCloseModes::NonUserControlled);
    m_repairWindow.Reset();
    SequenceStep::End(endMode);
}

}  // namespace game
