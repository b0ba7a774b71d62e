// Repairing a key lock: the repair window of the key lock opens, and the step
// lasts until the key lock is repaired or its window has been closed.
#pragma once

#include "actors/sequences/Sequence.h"
#include "needs/ContextualActionSequenceParam.h"
#include "needs/RepairableKeyLock.h"
#include "platform/object/Object.h"
#include "screens/RepairWindow.h"

namespace game {

class RepairKeyLockStep : public SequenceStep<ContextualActionSequenceParam> {
public:
    // From the start check.
    void SetRepairKeyLock(RepairableKeyLock* keyLock) { m_repairableKeyLock = keyLock; }

    // For a local survivor only: opens the repair window in Single mode for
    // the survivor and the key lock; a window that cannot open ends the step
    // with Error. A replica opens nothing. While the first tutorial scene is
    // not completed and the bag pays the whole repair, the game's bridge
    // tutorial runs until the step ends.
    void Start() override;
    // Success once the key lock is repaired or, on the driving device, once
    // its window has been closed; a replica otherwise ends through the sync
    // stream.
    void Update() override;
    // Closes the window when it is still open.
    void End(SequenceEndModes endMode) override;

    RepairableKeyLock* KeyLock() const { return m_repairableKeyLock.Get(); }
    RepairWindow* GetRepairWindow() const { return m_repairWindow.Get(); }

private:
    bool IsLocalSurvivor() const;
    // Every cost row still open can be paid from the window's bag.
    static bool BagPaysTheRepair(const RepairWindow& window);

    platform::Ref<RepairableKeyLock> m_repairableKeyLock;
    platform::Ref<RepairWindow> m_repairWindow;
};

}  // namespace game
