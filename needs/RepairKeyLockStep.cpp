/*
 * Ties a sequence step to the repair window. Start opens the window for the local survivor, Update
 * watches the key lock and the window to decide when the step is over, and End closes a window
 * that is still open and switches the bridge tutorial off. The step repairs nothing itself; it
 * reads the result from IsRepaired.
 */
#include "needs/RepairKeyLockStep.h"

#include "flow/GameController.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "needs/RepairableKeyLock.h"
#include "platform/object/GameObject.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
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
        // m_repairWindow is still unset here, so End has no window to close.
        End(SequenceEndModes::Error);
        return;
    }
    m_repairWindow = window;
    // The tutorial's bridge: the first repair, with everything it needs in
    // the bag, may not be cancelled by the attack buttons.
    SurvivorPlayer* player = Owner()->GetComponent<Survivor>()->Player();
    GameController* game = GameController::Instance();
    if (game != nullptr && player != nullptr && !player->IsFirstFtueSceneCompleted() &&
        BagPaysTheRepair(*window))
        game->SetIsBridgeTutorial(true);
}

bool RepairKeyLockStep::BagPaysTheRepair(const RepairWindow& window) {
    const Inventory* bag = window.Bag();
    if (bag == nullptr)
        return false;
    // A row needing 5 with 2 paid asks the bag for 3: holding 3 passes, holding 2 fails. Rows
    // already paid or without an item are skipped, so a window with no open rows gives true.
    for (const RepairWindow::CostRow& row : window.Costs()) {
        if (row.item != nullptr && row.paid < row.needed &&
            bag->GetItemCount(row.item->Id()) < row.needed - row.paid)
            return false;
    }
    return true;
}

void RepairKeyLockStep::Update() {
    SequenceStep::Update();
    // The base update may already have ended the step.
    if (!IsRunning())
        return;
    const RepairableKeyLock* keyLock = m_repairableKeyLock.Get();
    // Tested before the local check, so a replica also succeeds once its key lock is repaired.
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
    // When Update ends the step because the window was closed, it is already shut here, hence the
    // IsOpened test.
    if (RepairWindow* window = m_repairWindow.Get(); window != nullptr && window->IsOpened())
        window->Close(WindowCloseModes::NonUserControlled);
    m_repairWindow.Reset();
    if (GameController* game = GameController::Instance())
        game->SetIsBridgeTutorial(false);
    SequenceStep::End(endMode);
}

}  // namespace game
