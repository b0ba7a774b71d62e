/*
 * Keeps the list of registered targets and spreads the checks of viewers over several frames.
 * Update runs one slice at a time through EvaluateVision and pauses after the last one.
 * Unregistering fills a queue, which EndOfFrameRemovals or ForceRefresh empties through
 * DelayedUnregister. m_visualTargets and m_targetSides share their indices, so code that adds,
 * moves or erases in one must do the same in the other. ClampFrameOps must follow a change in the
 * number of targets, because the slice count depends on it.
 */
#include "creatures/VisualController.h"

#include <algorithm>

#include "core/math/EnumMaskUtils.h"
#include "creatures/VisualTarget.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(VisualController);

void VisualController::RegisterVisualTarget(VisualTarget* visualTarget, bool checkIfExist) {
    if (visualTarget == nullptr)
        return;
    // Leaving and coming back within one frame (a near zone handed from
    // one player to the next) must not end in a removal.
    std::erase(m_unregisteredInTheLastFrame, visualTarget);
    const bool held = std::find(m_visualTargets.begin(), m_visualTargets.end(), visualTarget) !=
                      m_visualTargets.end();
    if (!checkIfExist || !held) {
        m_visualTargets.emplace_back(visualTarget);
        m_targetSides.push_back(visualTarget->SideTag());
        // Ends a running pause, so the next Update checks again and a newcomer does not wait for
        // it.
        m_currentTime = 0.0f;
    }
    ClampFrameOps();
}

void VisualController::UnregisterVisualTarget(VisualTarget* visualTarget, bool checkIfExist) {
    if (visualTarget == nullptr)
        return;
    if (checkIfExist && std::find(m_visualTargets.begin(), m_visualTargets.end(), visualTarget) ==
                            m_visualTargets.end())
        return;
    // The queue holds a target once, however often it is unregistered within the frame.
    if (std::find(m_unregisteredInTheLastFrame.begin(), m_unregisteredInTheLastFrame.end(),
                  visualTarget) == m_unregisteredInTheLastFrame.end())
        m_unregisteredInTheLastFrame.emplace_back(visualTarget);
}

void VisualController::ForceRefresh() {
    if (!m_unregisteredInTheLastFrame.empty())
        DelayedUnregister();
}

void VisualController::SideTagChanged(const VisualTarget* visualTarget, DamageGroups sideTag) {
    // Does not stop at the first match: a target registered without checkIfExist can be listed
    // more than once.
    for (size_t i = 0; i < m_visualTargets.size(); ++i) {
        if (m_visualTargets[i] == visualTarget)
            m_targetSides[i] = sideTag;
    }
}

void VisualController::ClearAllTargets() {
    m_visualTargets.clear();
    m_targetSides.clear();
    m_unregisteredInTheLastFrame.clear();
    ClampFrameOps();
}

// Runs in two passes over the same queue, so the queue is cleared last. The first pass takes the
// leaving targets out of the viewers' lists; the second closes the gaps in both arrays without
// changing the order. With A, B, C, D and B leaving, C moves to 1, D to 2, and both arrays shrink
// to 3.
void VisualController::DelayedUnregister() {
    for (const auto& ref : m_visualTargets) {
        if (VisualTarget* target = ref.Get())
            target->ClearTargetList(m_unregisteredInTheLastFrame);
    }
    size_t kept = 0;
    for (size_t i = 0; i < m_visualTargets.size(); ++i) {
        if (std::find(m_unregisteredInTheLastFrame.begin(), m_unregisteredInTheLastFrame.end(),
                      m_visualTargets[i]) != m_unregisteredInTheLastFrame.end())
            continue;
        m_visualTargets[kept] = m_visualTargets[i];
        m_targetSides[kept] = m_targetSides[i];
        ++kept;
    }
    m_visualTargets.resize(kept);
    m_targetSides.resize(kept);
    m_unregisteredInTheLastFrame.clear();
    ClampFrameOps();
}

void VisualController::ClampFrameOps() {
    const int count = static_cast<int>(m_visualTargets.size());
    // Rounds up in whole numbers: with 10 per frame, 30 targets give 39 / 10 = 3 slices and 31
    // give 40 / 10 = 4. No targets give 0, and Update then checks nothing.
    const int slices =
        (count + m_maxNumberOfVisualTargetsPerFrame - 1) / m_maxNumberOfVisualTargetsPerFrame;
    if (slices == m_divisionCalcToUse)
        return;
    m_divisionCalcToUse = slices;
    if (m_currentFrameCheckFrame >= slices)
        m_currentFrameCheckFrame = 0;
}

void VisualController::DropDestroyed(size_t index) {
    platform::Debug::LogError(
        "[ERROR] A visual target has been destroyed without unregistering it from the visual "
        "controller");
    m_visualTargets.erase(m_visualTargets.begin() + static_cast<std::ptrdiff_t>(index));
    m_targetSides.erase(m_targetSides.begin() + static_cast<std::ptrdiff_t>(index));
    ClampFrameOps();
}

void VisualController::EvaluateVision(int slice) {
    const int frame = platform::Time::frameCount();
    // Read once, so the stride stays the same even if a dropped entry changes the slice count
    // during the loop. The minimum of 1 keeps the loop moving when there are no slices.
    const size_t step = static_cast<size_t>(std::max(m_divisionCalcToUse, 1));
    size_t viewerIndex = static_cast<size_t>(std::max(slice, 0));
    while (viewerIndex < m_visualTargets.size()) {
        VisualTarget* viewer = m_visualTargets[viewerIndex].Get();
        if (viewer == nullptr) {
            // The next entry moved into this position: it is looked at now.
            DropDestroyed(viewerIndex);
            continue;
        }
        const DamageGroups wanted = viewer->TargetsTags();
        const bool looking = viewer->CheckVisionEnabled();
        size_t targetIndex = 0;
        // A viewer that is not looking still goes through the list, which sweeps out destroyed
        // targets.
        while (targetIndex < m_visualTargets.size()) {
            VisualTarget* target = m_visualTargets[targetIndex].Get();
            if (target == nullptr) {
                DropDestroyed(targetIndex);
                // Erasing an entry before the viewer shifts the viewer down by one. A viewer at 5
                // is at 4 after entry 2 goes, and the stride must start from there.
                if (targetIndex < viewerIndex)
                    --viewerIndex;
                continue;
            }
            // What the check itself would refuse first, decided here from
            // the side kept beside the target.
            if (looking &&
                EnumMaskUtils::HasDamageGroupInFlaggedEnum(m_targetSides[targetIndex], wanted))
                viewer->CheckVision(target, m_rayCastLayerMask, frame);
            ++targetIndex;
        }
        viewerIndex += step;
    }
}

void VisualController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_rayCastLayerMask", m_rayCastLayerMask);
    reader.Optional("m_refreshRate", m_refreshRate);
    reader.Optional("m_maxNumberOfVisualTargetsPerFrame", m_maxNumberOfVisualTargetsPerFrame);
    // Written as a negation so that NaN is refused too. Awake divides by this value.
    if (!(m_refreshRate > 0.0f)) {
        reader.Error("m_refreshRate", "must be above 0");
        m_refreshRate = 60.0f;
    }
    // ClampFrameOps divides by this value, so 0 must not get through.
    if (m_maxNumberOfVisualTargetsPerFrame < 1) {
        reader.Error("m_maxNumberOfVisualTargetsPerFrame", "must be at least 1");
        m_maxNumberOfVisualTargetsPerFrame = 10;
    }
}

void VisualController::Awake() {
    m_timeBetweenUpdates = 1.0f / m_refreshRate;
    m_visualTargets.reserve(VISUAL_TARGETS_CAPACITY);
    m_unregisteredInTheLastFrame.reserve(VISUAL_TARGETS_CAPACITY);
    // The first controller stays the shared one; a later one does not replace it while it lives.
    if (!s_instance)
        s_instance = this;
}

void VisualController::OnEnable() {
    StartCoroutine(EndOfFrameRemovals());
}

void VisualController::Update() {
    // A frame that counts down the pause makes no checks, even when it brings the time to 0 or
    // below.
    if (m_currentTime > 0.0f) {
        m_currentTime -= platform::Time::deltaTime();
        return;
    }
    if (m_currentFrameCheckFrame < m_divisionCalcToUse) {
        EvaluateVision(m_currentFrameCheckFrame);
        ++m_currentFrameCheckFrame;
        if (m_currentFrameCheckFrame < m_divisionCalcToUse)
            return;
        // Set after the last slice, so the pause lies between cycles and not between slices. Three
        // slices take three frames, then at least one frame of pause.
        m_currentTime = m_timeBetweenUpdates;
    }
    m_currentFrameCheckFrame = 0;
}

// Never finishes by itself: it sleeps until the end of a frame, applies the queue and sleeps
// again. A target that returns before then can still be taken out of the queue.
platform::Routine VisualController::EndOfFrameRemovals() {
    while (true) {
        co_await platform::WaitForEndOfFrame{};
        if (!m_unregisteredInTheLastFrame.empty())
            DelayedUnregister();
    }
}

void VisualController::OnDestroy() {
    // Another controller may hold the shared place, and it must not be cleared by this one
    // leaving.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
