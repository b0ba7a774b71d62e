// A door of one or two leaves that swing open, away from the survivor, and
// back after a delay. Open, its blocking collider and its cut in the path
// graph are off; a locked one never opens and shows its locked icon on the
// minimap. City doors are placed items whose record decides the opening side.
#pragma once

#include <string>

#include "needs/DoorController.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"
#include "presentation/AudioCue.h"

namespace game {

class CityItemData;
class GridEntity;

class BasicDoorController : public DoorController {
public:
    BasicDoorController();

    // Records the closed leaves, switches the blocking collider's object on
    // and the path-graph cut on.
    void Initialize() override;
    // The city's doors in walls: the same with their placed record, the
    // blocking collider itself switched on. `doorData` is not owned.
    void Initialize(const CityItemData* doorData);
    // Nothing while locked; otherwise the leaves swing away from the last
    // actor that entered, faster for a faster walker, and the way is free
    // at once.
    void Open() override;
    // The way is closed at once; the leaves swing back after the delay.
    void Close() override;
    // The first leaf is hidden, the destruction particles play and the way
    // is free; the trigger is ignored until the door is intact again.
    void Destroy() override;

    bool IsLocked() const { return m_isLocked; }
    bool IsAnimating() const { return IsCoroutineRunning(m_animation); }
    const platform::Quaternion& OriginalRotation() const { return m_originalRotation; }
    const platform::Quaternion& SecondOriginalRotation() const { return m_secondOriginalRotation; }

    // Fields after the base's: "m_timeToOpen", "m_delayToClose",
    // "m_maxAngleToRotate" (Euler degrees), "m_animationCurve",
    // "m_openSound", "m_closeSound" (cue keys), "m_destroyParticles" (a
    // template id), "m_destroyParticlesPosition", "m_openInverse",
    // "m_isLocked".
    void Deserialize(platform::JsonReader& reader) override;
    // The base's parts; a locked door with a grid entity takes the locked
    // icon of its kind; then the door initialises itself.
    void Awake() override;

    float m_timeToOpen = 0.5f;
    float m_delayToClose = 0.0f;
    platform::Vector3 m_maxAngleToRotate;
    platform::AnimationCurve m_animationCurve;
    AudioCue m_openSound;
    AudioCue m_closeSound;
    std::string m_destroyParticles;
    platform::Vector3 m_destroyParticlesPosition;
    bool m_openInverse = false;
    bool m_isLocked = false;

private:
    void InitializeParts(bool activateColliderObject);
    void SetWayClosed(bool closed);
    void SetLeaves(const platform::Quaternion& first, const platform::Quaternion& second);
    platform::Routine OpenAnimation(float sign);
    platform::Routine CloseAnimation();
    void StopAnimation();

    platform::Ref<GridEntity> m_gridEntity;
    platform::Quaternion m_originalRotation = platform::Quaternion::identity();
    platform::Quaternion m_secondOriginalRotation = platform::Quaternion::identity();
    const CityItemData* m_data = nullptr;
    platform::Coroutine m_animation;
};

}  // namespace game
