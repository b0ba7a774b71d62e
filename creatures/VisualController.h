// The scene's vision: the registered visual targets, and the checks of every
// viewer against every target, spread over consecutive frames so that at
// most ten viewers look per frame.
#pragma once

#include <vector>

#include "creatures/VisualTarget.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/physics/Physics.h"
#include "platform/routine/Routine.h"

namespace game {

class VisualController : public platform::Component {
public:
    static constexpr int VISUAL_TARGETS_CAPACITY = 50;

    // The scene's controller, or null.
    static VisualController* Instance() { return s_instance.Get(); }

    // Destroyed targets read as empty handles until a check sweeps them.
    const std::vector<platform::Ref<VisualTarget>>& VisualTargets() const {
        return m_visualTargets;
    }
    // With `checkIfExist`, a registered target is not added twice. A target
    // waiting for its removal stays registered.
    void RegisterVisualTarget(VisualTarget* visualTarget, bool checkIfExist);
    // The removal takes effect at the end of the frame (or at ForceRefresh);
    // with `checkIfExist`, a target that is not registered is ignored.
    void UnregisterVisualTarget(VisualTarget* visualTarget, bool checkIfExist);
    // Applies the waiting removals now.
    void ForceRefresh();
    void ClearAllTargets();
    // Keeps the side a registered target is seen as in step with the target.
    void SideTagChanged(const VisualTarget* visualTarget, DamageGroups sideTag);

    // Slice `slice` of the cycle: the viewers at slice, slice + slices, ...,
    // each against every registered target.
    void EvaluateVision(int slice);
    // Slices of a cycle: ceil(registered / viewers per frame).
    void ClampFrameOps();
    void DelayedUnregister();

    int DivisionCalcToUse() const { return m_divisionCalcToUse; }
    int CurrentFrameCheckFrame() const { return m_currentFrameCheckFrame; }
    int RayCastLayerMask() const { return m_rayCastLayerMask; }
    void SetRayCastLayerMask(int mask) { m_rayCastLayerMask = mask; }

    // Fields "m_rayCastLayerMask", "m_refreshRate" (above 0),
    // "m_maxNumberOfVisualTargetsPerFrame" (at least 1).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Routine EndOfFrameRemovals();
    // Removes the destroyed entry at `index`.
    void DropDestroyed(size_t index);

    int m_rayCastLayerMask = platform::Physics::AllLayers;
    float m_refreshRate = 60.0f;
    int m_maxNumberOfVisualTargetsPerFrame = 10;
    float m_timeBetweenUpdates = 1.0f / 60.0f;
    float m_currentTime = 0.0f;
    int m_currentFrameCheckFrame = 0;
    int m_divisionCalcToUse = 0;
    std::vector<platform::Ref<VisualTarget>> m_visualTargets;
    // Each registered target's side, beside it: a viewer passes over the
    // targets of sides it ignores without reading them (a crowd's targets
    // lie all over the heap, and every viewer looks at all of them).
    std::vector<DamageGroups> m_targetSides;
    std::vector<platform::Ref<VisualTarget>> m_unregisteredInTheLastFrame;

    static inline platform::Ref<VisualController> s_instance;
};

}  // namespace game
