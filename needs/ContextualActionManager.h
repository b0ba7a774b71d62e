// The scene's single registry of contextual action sources: a fixed slot
// table scanned up to its high-water mark. A user's sample evaluates every
// registered source, shows or hides each floating icon, lets each usable
// target prepare itself and picks the best usable source.
#pragma once

#include <array>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace game {

class ContextualActionSource;
class ContextualActionUser;

// What CanUseContextualAction finds for one user and one source. A source
// rejected before the geometry is measured has every flag false and both
// numbers at the largest float.
struct ContextualActionUsability {
    bool Usable = false;
    // The target accepts this user.
    bool Interactable = false;
    // Within reach, and not refused for a threat.
    bool Reached = false;
    // Within reach, within the angle and not refused for a threat.
    bool Placed = false;
    // Degrees.
    float Angle = std::numeric_limits<float>::max();
    // Squared horizontal distance.
    float SqrDistance = std::numeric_limits<float>::max();
};

class ContextualActionManager : public platform::Component {
public:
    // Slots of the source table at creation.
    static constexpr int ARRAY_SIZE = 200;
    // The range over which the view angle is normalised in the score.
    static constexpr float MIN_ANGLE = 0.0f;
    static constexpr float MAX_ANGLE = 360.0f;
    // How much a source straight ahead is favoured.
    static constexpr float DISTANCE_MULT = 0.9f;
    // Squared horizontal distance (10 m) within which far icons show.
    static constexpr float SQRDIST_TO_SHOW_FLOATING = 100.0f;
    // Radius around a source within which a hunting enemy refuses it.
    static constexpr float THREAT_RADIUS = 8.0f;
    // Weight of the squared distance to the user's preferred point.
    static constexpr float PREFERRED_POINT_WEIGHT = 1000.0f;

    // The registered instance, or null.
    static ContextualActionManager* Instance() { return s_instance.Get(); }
    static bool IsAvailable() { return static_cast<bool>(s_instance); }

    // Gives the source a slot and returns its index; a full table grows
    // (logged).
    int RegisterSource(ContextualActionSource* source);
    // Empties one slot; a negative index is ignored, one beyond the table is
    // logged.
    void UnregisterSource(int index);
    // Empties every slot holding the source.
    void UnregisterSource(ContextualActionSource* source);
    // Empties every slot and resets the mark.
    void UnregisterAllSources();

    // Evaluates every registered source for the user, refills `usable` with
    // the usable ones in slot order and returns (found, best).
    std::pair<bool, ContextualActionSource*> GetContextAction(
        ContextualActionUser* user, std::vector<ContextualActionSource*>& usable);
    ContextualActionUsability CanUseContextualAction(ContextualActionUser* user,
                                                     ContextualActionSource* source);
    bool CanSeeSourceUsingRaycasting(std::span<const platform::Vector3, 2> origins,
                                     const platform::Vector3& target,
                                     const platform::Transform* sourceTransform);
    // False (the commander view is open) hides every icon at once.
    void ToggleContextualActionFloatingUI(bool allow);
    bool AllowFloatingUi() const { return m_allowFloatingUi; }

    int VisibilityTestObstaclesLayer() const { return m_visibilitytestObstaclesLayer; }
    void SetVisibilityTestObstaclesLayer(int mask) { m_visibilitytestObstaclesLayer = mask; }
    // The length of the slot table and the high-water mark.
    int Capacity() const { return static_cast<int>(m_contextualActionSources.size()); }
    int LastUsedIndex() const { return m_lastUsedIndex; }
    // The source in a slot; null when empty or destroyed.
    ContextualActionSource* SourceAt(int index) const;
    // The best source of the last evaluation.
    ContextualActionSource* SourcesCandidate() const;

    void Awake() override;
    void OnDestroy() override;
    // Field "m_visibilitytestObstaclesLayer" (layer names), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    static inline platform::Ref<ContextualActionManager> s_instance;

    platform::LayerMask m_visibilitytestObstaclesLayer;
    std::vector<platform::Ref<ContextualActionSource>> m_contextualActionSources =
        std::vector<platform::Ref<ContextualActionSource>>(ARRAY_SIZE);
    int m_lastUsedIndex = 0;
    platform::Ref<ContextualActionSource> m_sourcesCandidate;
    std::array<platform::RaycastHit, 2> m_reusableRaycastResults{};
    bool m_allowFloatingUi = true;
};

}  // namespace game
