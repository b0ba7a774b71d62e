// The scene's registry of every initialised damage target, and the queries
// attacks make of it: the targets of a damage group in reach or in a cone,
// the one closest to an aiming ray, and whether a straight line from an
// attacker to a target is free of obstacles. It also hands out attack ids and
// owns the layer masks of hits. Once a frame has asked a few, queries with a
// reach read only the targets of the cells around their origin.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "combat/DamageGroups.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/physics/Physics.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class DamageCalculator;
class DamageTarget;

// What a melee line cast found: the target reached (its object and damage
// centre), or the obstacle in the way and where it was struck.
struct MeleeLineCastResult {
    bool reached = false;
    platform::GameObject* hitObject = nullptr;
    platform::Vector3 hitPoint;
};

class DamageManager : public platform::Component {
public:
    static constexpr int ATTACK_ID_PLAYER_OFFSET = 100000;
    // How many doers have a slot of their own in the 32-bit attack id.
    static constexpr int ATTACK_ID_DOER_SLOTS = INT32_MAX / ATTACK_ID_PLAYER_OFFSET;
    // Has no effect on the horizontal area test.
    static constexpr float HEIGHT_TO_CHECK_COLLISION = 1.0f;
    // How far an aim point is pulled from a collider's surface towards the
    // target's centre.
    static constexpr float CLOSEST_POINT_OFFSET = 0.2f;
    // Within this many degrees of the best candidate, the nearer one wins.
    static constexpr float ANGLE_THRESHOLD_TO_LOOK_DISTANCE = 5.0f;
    // A layer that bullets never hit.
    static constexpr int IGNORE_BULLET_LAYER = 13;

    // The active manager; null when the scene has none.
    static DamageManager* Instance();
    static bool IsAvailable() { return Instance() != nullptr; }

    // playerId's slot x 100000 plus the shared counter; the counter then
    // grows by one, wrapping from 99999 to 0 so that it never leaves its
    // slot. The slot is playerId itself for doer ids 0..21473 (other ids,
    // negative ones included, fold into that range), so ids of different
    // doers never collide and no id leaves 0..2147399999. The counter is
    // shared by every manager for the life of the app.
    static int NewAttackId(int playerId);
    // The counter the next NewAttackId adds (0..99999).
    static int NextAttackCounter() { return s_attackId; }

    // Once each; targets do this themselves when initialised and recycled.
    void RegisterDamageTarget(DamageTarget* target);
    void UnregisterDamageTarget(DamageTarget* target);

    // Fills the manager's reusable list (valid until the next query) with
    // the ready, living targets the source group may damage whose squared
    // horizontal distance from the origin, minus their radius, is at most
    // distance²; skips the optional source's own object. nearestTarget is the
    // kept one with the least such value (the later one on a tie). Ordered
    // by distance, the list is sorted by 3D distance from the origin.
    bool GetDamageTargetsInArea(const platform::Vector3& origin, float distance,
                                DamageGroups sourceDamageGroup,
                                const std::vector<DamageTarget*>*& damageTargets,
                                DamageTarget*& nearestTarget,
                                const platform::GameObject* optinalDamageSource = nullptr,
                                bool returnOrdererByDistance = false, bool ignoreTraps = false);

    // The order of the sorted area query: -1, 0 or 1 as a is nearer to,
    // as near as, or farther from the origin of that query than b (squared
    // 3D distance).
    int SortByDistanceFromDamageOrigin(const DamageTarget* a, const DamageTarget* b) const;

    // Fills the manager's reusable list (valid until the next query) with
    // the ready, living targets the source group may damage that are at most
    // maxDistance from the origin and whose damage centre lies inside a cone
    // along forward. The cone's full opening is fixedAngleClosestDistance at
    // the origin and widens (or narrows) linearly to angle at maxDistance.
    // A source group of None is an error and finds nothing.
    bool GetDamageTargetsInAngle(const platform::Vector3& origin, const platform::Vector3& forward,
                                 float angle, float fixedAngleClosestDistance, float maxDistance,
                                 DamageGroups sourceDamageGroup,
                                 const std::vector<DamageTarget*>*& targetsInAngle);

    // Among the listed targets whose collider is visible from the origin, the
    // one closest in angle to the aim ray; within 5 degrees of the best so
    // far, the nearer one. Its aim point is its collider's point nearest to
    // the aim line, pulled 0.2 towards its centre (or the visible point when
    // something else stands first on the aim ray), at the height of its
    // damage centre. Without a pick: origin + aimDirection x maxDistance; the
    // zero vector for a missing or empty list. maxDistance does not limit
    // the candidates.
    platform::Vector3 GetTargetInClosestAngle(const std::vector<DamageTarget*>* damageTargets,
                                              const platform::Vector3& origin,
                                              const platform::Vector3& aimDirection,
                                              float maxDistance,
                                              DamageTarget*& selectedDamageTarget);

    // Two horizontal rays at the height of the target's damage centre, from
    // the origin towards the two edges of the target's radius: the target is
    // reached when at least one edge is free of obstacles. The doer's own
    // transform does not block the first ray.
    MeleeLineCastResult DoMeleeLineCast(const platform::Transform* damageDoerTransform,
                                        const platform::Vector3& damageOrigin,
                                        const DamageTarget& damageTarget, float maxDistance);

    // One horizontal ray at the height of the target's damage centre, from
    // the origin towards that centre, against the obstacles, no longer than
    // the target's radius plus maxDistance nor than the distance to the
    // centre. An obstacle reached first that belongs to the target (its
    // damage target found up through the parents or down through the
    // children) reaches it, at the hit point; any other blocks it. With no
    // hit the target is reached at the ray's end.
    MeleeLineCastResult DoRaycastAgainstTarget(const platform::Transform* damageDoerTransform,
                                               const platform::Vector3& damageOrigin,
                                               const DamageTarget& damageTarget, float maxDistance);

    // For shots: one ray of 999 m against the target's own layer only; true,
    // with the hit point, when the first thing hit is the target's own
    // transform (hitPoint is zero otherwise).
    bool DoRaycastTestWithTargetIgnoringObstacles(const platform::Vector3& origin,
                                                  const platform::Vector3& finalShootDirection,
                                                  const DamageTarget& damageTarget,
                                                  platform::Vector3& hitPoint) const;

    // The calculator on the manager's object, found when the manager is
    // created; null without one.
    DamageCalculator* GetDamageCalculator() const;

    int HitObstaclesLayerMask() const { return m_hitObstaclesLayerMask; }
    void SetHitObstaclesLayerMask(int mask);
    int HitDamageTargetsLayerMask() const { return m_hitDamageTargetsLayerMask; }
    void SetHitDamageTargetsLayerMask(int mask);
    // Obstacles and damage targets together.
    int HitAllLayerMask() const { return m_hitAllLayerMask; }
    // What a bullet from an object on sourceLayer hits: everything but its
    // shooter's own layer and the layer bullets never hit.
    int GetHitLayerMask(int sourceLayer) const {
        int mask = m_hitAllLayerMask & ~(1 << IGNORE_BULLET_LAYER);
        if (sourceLayer >= 0 && sourceLayer < 32)
            mask &= ~(1 << sourceLayer);
        return mask;
    }
    // The layers the aim visibility test sees (all by default).
    int AimHelperLayerMask() const { return m_aimHelperLayerMask; }
    void SetAimHelperLayerMask(int mask) { m_aimHelperLayerMask = mask; }

    // Fields: "m_hitObstaclesLayerMask", "m_hitDamageTargetsLayerMask",
    // "m_aimHelperLayerMask" (layer bits).
    void Deserialize(platform::JsonReader& reader) override;
    // Becomes the instance and finds its calculator, or removes its own
    // object when another manager is active.
    void Awake() override;
    void OnDestroy() override;

private:
    // The registry filed by horizontal cell: a query with a reach reads the
    // targets of the cells within it instead of every target. Filing costs
    // a few reads of the whole registry, so the first queries of a frame
    // read every target; the next one refreshes the index when something
    // moved since (or the registry lost a target), and the frame's later
    // queries use it. A target registered since the refresh is read by every
    // query until the next.
    static constexpr int INDEX_AFTER_QUERIES = 2;
    static constexpr float INDEX_CELL_SIZE = 8.0f;
    // How far a target may move between the refresh and a query later in
    // the same frame and still be found: far beyond a frame's travel at any
    // creature's or survivor's speed. One put farther within that frame is
    // found from the next frame's refresh on.
    static constexpr float INDEX_MOVE_MARGIN = 4.0f;
    struct FiledTarget {
        int column = 0;
        int row = 0;
        uint32_t registered = 0;  // position in m_damageTargets
    };
    // Calls visit(registered target) for every registry entry, in
    // registration order, that may lie within reach (horizontally) of the
    // origin, plus, when withTargetRadius, a reach grown by the largest
    // target radius as the area query measures it; for every entry when the
    // reach is not finite or covers too many cells.
    template <typename Visit>
    void VisitTargetsNear(const platform::Vector3& origin, float reach, bool withTargetRadius,
                          Visit&& visit);
    void RefreshIndex();

    static inline int32_t s_attackId = 0;
    static inline platform::Ref<DamageManager> s_instance;
    // Puts the class-wide state above back as a new run finds it; registered
    // with RunState, run by Engine::Reset.
    static const bool s_runStateReset;

    mutable platform::Ref<DamageCalculator> m_damageCalculator;
    int m_hitObstaclesLayerMask = 0;
    int m_hitDamageTargetsLayerMask = 0;
    int m_aimHelperLayerMask = ~0;
    int m_hitAllLayerMask = 0;
    std::vector<platform::Ref<DamageTarget>> m_damageTargets;
    std::vector<DamageTarget*> m_reusableDamageTargets;
    std::array<platform::RaycastHit, 1> m_singleReusableRaycastResult{};
    platform::Vector3 m_lastDamageOrigin;
    // The index: m_filed grouped by hash bucket, bucket b's entries from
    // m_bucketStarts[b] to m_bucketStarts[b + 1].
    std::vector<uint32_t> m_bucketStarts;
    std::vector<FiledTarget> m_filed;
    // Entries every query reads: registered since the refresh, or standing
    // at no finite place.
    std::vector<uint32_t> m_unfiled;
    std::vector<FiledTarget> m_filing;
    std::vector<uint32_t> m_candidates;
    float m_filedMaxRadius = 0.0f;
    int m_indexFrame = -1;
    int m_queryFrame = -1;
    int m_queriesThisFrame = 0;
    uint64_t m_indexVersion = 0;
    bool m_indexValid = false;
};

}  // namespace game
