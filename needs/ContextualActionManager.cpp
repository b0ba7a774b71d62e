/*
 * Keeps the scene's interaction sources in numbered slots and finds the best one for a user.
 * GetContextAction walks the slots below the mark, runs CanUseContextualAction on those near
 * enough, and from the result sets the floating icon, fills the usable list and scores the source.
 * The checks run from cheap to costly: renderer and target, distance, angle, threat, then
 * raycasts. A source must hold a slot to be evaluated, and the winner stays readable through
 * SourcesCandidate until the next evaluation.
 */
#include "needs/ContextualActionManager.h"

#include <algorithm>

#include "camera_hud/PlayerUI.h"
#include "combat/BasicDamageTarget.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "core/math/GroundPlane.h"
#include "creatures/NPCBrain.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(ContextualActionManager);

namespace {

// Whether the nearest damage target around the point is an enemy hunting the
// main local survivor; such a source waits until the fight is over.
bool ThreatenedAt(const platform::Vector3& point) {
    const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    const Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
    DamageManager* damage = DamageManager::Instance();
    if (survivor == nullptr || damage == nullptr)
        return false;
    const DamageTarget* own = survivor->GetComponent<DamageTarget>();
    if (own == nullptr)
        return false;
    // With the Scenario bit masked out, a target that is in that group alone can't be picked as
    // the nearest.
    const DamageGroups groups = survivor->DoDamageTo() & ~DamageGroups::Scenario;
    const std::vector<DamageTarget*>* targets = nullptr;
    DamageTarget* nearest = nullptr;
    if (!damage->GetDamageTargetsInArea(point, ContextualActionManager::THREAT_RADIUS, groups,
                                        targets, nearest) ||
        nearest == nullptr)
        return false;
    const NPCBrain* brain = nearest->GetComponent<NPCBrain>();
    if (brain == nullptr)
        return false;
    const DamageTarget* hunted = brain->CurrentDamageTarget();
    // The comparison is with the main local survivor's own damage target, so the answer doesn't
    // depend on which user is being sampled. Only the nearest target's brain is asked.
    return hunted != nullptr && hunted == own;
}

bool CanShowContextual() {
    const PlayerUI* hud = PlayerUI::Instance();
    // A scene without a HUD (a headless test) vetoes nothing.
    return hud == nullptr || hud->CanShowContextual;
}

}  // namespace

void ContextualActionManager::Awake() {
    // The first instance to wake keeps the registration; a later one leaves it alone, and
    // OnDestroy clears it only for the instance that holds it.
    if (!s_instance)
        s_instance = this;
    m_lastUsedIndex = 0;
}

void ContextualActionManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance = nullptr;
}

ContextualActionSource* ContextualActionManager::SourceAt(int index) const {
    if (index < 0 || index >= Capacity())
        return nullptr;
    return m_contextualActionSources[static_cast<size_t>(index)].Get();
}

ContextualActionSource* ContextualActionManager::SourcesCandidate() const {
    return m_sourcesCandidate.Get();
}

int ContextualActionManager::RegisterSource(ContextualActionSource* source) {
    if (m_lastUsedIndex >= Capacity()) {
        platform::Debug::LogError("[ERROR] Size overflow of Contextual Action Sources max size: " +
                                  std::to_string(ARRAY_SIZE) +
                                  ". We will increase the size but this operation is expensive");
        // Doubling keeps later overflows rare: 200, 400, 800, ...
        m_contextualActionSources.resize(m_contextualActionSources.size() * 2);
    }
    // A slot below the mark's last one is reused first; the last one itself
    // is refilled by growing the mark, which leaves the same slot.
    for (int i = 0; i < m_lastUsedIndex - 1; ++i) {
        platform::Ref<ContextualActionSource>& slot = m_contextualActionSources[size_t(i)];
        if (!slot) {
            slot = source;
            return i;
        }
    }
    // The mark is the next slot to fill: its old value becomes the source's index, then it moves
    // past that slot so the scan includes it.
    m_contextualActionSources[static_cast<size_t>(m_lastUsedIndex)] = source;
    return m_lastUsedIndex++;
}

void ContextualActionManager::UnregisterSource(int index) {
    if (index < 0)
        return;
    if (index >= Capacity()) {
        platform::Debug::LogError(
            "[ERROR] Can't unregister because index: " + std::to_string(index) +
            " is out of bounds. Max: " + std::to_string(Capacity() - 1));
        return;
    }
    // The mark stays where it is, so the emptied slot is still scanned and skipped as null until a
    // source is put in it again.
    m_contextualActionSources[static_cast<size_t>(index)].Reset();
}

void ContextualActionManager::UnregisterSource(ContextualActionSource* source) {
    if (source == nullptr)
        return;
    // The scan goes on after a match, so a source registered twice loses both slots.
    for (auto& slot : m_contextualActionSources) {
        if (slot.Get() == source)
            slot.Reset();
    }
}

void ContextualActionManager::UnregisterAllSources() {
    for (auto& slot : m_contextualActionSources)
        slot.Reset();
    // Indexes handed out before this are stale: the next registrations start again at slot 0, so
    // unregistering by an old index could empty another source's slot.
    m_lastUsedIndex = 0;
}

void ContextualActionManager::ToggleContextualActionFloatingUI(bool allow) {
    // Allowing only sets the flag. Icons are shown by ShowFloating in a later GetContextAction,
    // not from here.
    m_allowFloatingUi = allow;
    if (allow)
        return;
    for (int i = 0; i < m_lastUsedIndex; ++i) {
        if (ContextualActionSource* source = m_contextualActionSources[size_t(i)].Get())
            source->HideFloating(true);
    }
}

std::pair<bool, ContextualActionSource*> ContextualActionManager::GetContextAction(
    ContextualActionUser* user, std::vector<ContextualActionSource*>& usable) {
    // The previous winner is dropped first and the new one stored after the loop, so code called
    // from inside the loop reads null from SourcesCandidate.
    m_sourcesCandidate.Reset();
    ContextualActionSource* candidate = nullptr;
    usable.clear();
    float bestScore = std::numeric_limits<float>::max();
    const bool canShowContextual = CanShowContextual();
    for (int i = 0; i < m_lastUsedIndex; ++i) {
        ContextualActionSource* source = m_contextualActionSources[size_t(i)].Get();
        if (source == nullptr || source->IsPendingDestroy())
            continue;
        // Beyond its reach and beyond the distance of far icons, a source is
        // neither usable nor shown whatever its target would say: a crowd's
        // far sources cost a distance each, not their targets' checks.
        if (const float d2 =
                SqrHorizontalDistance(source->Origin()->position(), user->CachedPosition());
            d2 > source->SqrRadius() && d2 > SQRDIST_TO_SHOW_FLOATING) {
            // Both limits must be exceeded. A source with a radius of 12 m (144 squared) is still
            // evaluated at 11 m (121), although that is past the 100 for far icons.
            source->HideFloating(false);
            continue;
        }
        const ContextualActionUsability r = CanUseContextualAction(user, source);

        const auto mode = source->FloatingIconMode();
        // A far icon needs only an accepting target within 10 m, so it also shows on a source that
        // is out of reach, wrongly faced or threatened. An interaction icon needs Placed, which is
        // set before the raycasts, so it can show on a source hidden behind an obstacle. The HUD's
        // veto affects icons, not usability.
        const bool showIcon =
            canShowContextual &&
            ((mode == ContextualActionSource::ShowFloatingDistance::FarDistance && r.Interactable &&
              r.SqrDistance <= SQRDIST_TO_SHOW_FLOATING) ||
             (mode == ContextualActionSource::ShowFloatingDistance::InteractionDistance &&
              r.Placed));
        if (showIcon)
            source->ShowFloating(user);
        else
            source->HideFloating(false);

        if (!r.Usable)
            continue;
        usable.push_back(source);
        const float angle = std::clamp(r.Angle, MIN_ANGLE, MAX_ANGLE);
        // Lower is better. At 3 m (9 squared) a source straight ahead scores 9 * 0.1 = 0.9, and
        // one directly behind scores 9 * (1 - 0.9 * 0.5) = 4.95, the same as one ahead at about 7
        // m.
        float score = r.SqrDistance * (1.0f - DISTANCE_MULT * (1.0f - angle / MAX_ANGLE));
        if (user->HasPreferredPoint()) {
            const platform::Vector3 own = source->transform()->position();
            const platform::Vector3& preferred = user->PreferredPoint();
            const float dx = own.x - preferred.x;
            const float dz = own.z - preferred.z;
            // Half a metre from the preferred point already adds 1000 * 0.25 = 250, so this term
            // outweighs nearby differences in distance and angle.
            score += PREFERRED_POINT_WEIGHT * (dx * dx + dz * dz);
        }
        // The strict comparison leaves a tie with the lower slot.
        if (score < bestScore) {
            bestScore = score;
            candidate = source;
        }
        // This runs for each usable source, not just the winner, which isn't known yet.
        source->ReadyToStartInteraction(user);
    }
    m_sourcesCandidate = candidate;
    return {candidate != nullptr, candidate};
}

ContextualActionUsability ContextualActionManager::CanUseContextualAction(
    ContextualActionUser* user, ContextualActionSource* source) {
    // Each early return hands back what has been established so far, so the order of the steps
    // below decides which flags a refused source still carries.
    ContextualActionUsability r;
    if (source->HasRenderer()) {
        const platform::Renderer* renderer = source->Renderer();
        if (renderer == nullptr || !renderer->enabled() ||
            !renderer->gameObject()->activeInHierarchy())
            return r;
    }
    const IContextualActionTarget* target = source->ContextualTarget();
    if (target == nullptr || !target->CanBeInteracted(user))
        return r;

    const platform::Transform* origin = source->Origin();
    const platform::Vector3 o = origin->position();
    const platform::Vector3& p = user->CachedPosition();
    const platform::Vector3 d(o.x - p.x, 0.0f, o.z - p.z);
    r.SqrDistance = d.sqrMagnitude();
    r.Angle = platform::Vector3::Angle(d, user->CachedForward());
    r.Interactable = true;
    if (r.SqrDistance > source->SqrRadius())
        return r;
    if (source->UseAngle()) {
        // The vector -d points from the source to the user, so the user must stand within the half
        // angle of the source's forward. With a half angle of 45, a user at 44 degrees passes and
        // one at exactly 45 is refused, and the result then carries this angle instead of the view
        // angle.
        const float sourceAngle = platform::Vector3::Angle(origin->forward(), -d);
        if (sourceAngle >= source->HalfAngle()) {
            r.Reached = true;
            r.Angle = sourceAngle;
            return r;
        }
    }
    // The area query is left until reach and angle have passed. A threatened source keeps
    // Interactable but not Reached or Placed.
    if (ThreatenedAt(o))
        return r;
    r.Reached = true;
    r.Placed = true;
    r.Usable =
        source->IgnoreRaycastTest() ||
        CanSeeSourceUsingRaycasting(user->CachedRaycastOrigins(),
                                    o + platform::Vector3(0.0f, 0.1f, 0.0f), source->transform());
    return r;
}

bool ContextualActionManager::CanSeeSourceUsingRaycasting(
    std::span<const platform::Vector3, 2> origins, const platform::Vector3& target,
    const platform::Transform* sourceTransform) {
    // Both eye points need a clear line; one blocked ray refuses the source.
    for (const platform::Vector3& eye : origins) {
        const platform::Vector3 toTarget = target - eye;
        const float distance = toTarget.magnitude();
        const int hits = platform::Physics::RaycastNonAlloc(
            eye, toTarget, m_reusableRaycastResults, distance, m_visibilitytestObstaclesLayer);
        // Two buffer entries are enough, since the test only tells apart no hit, one hit and more
        // than one.
        if (hits >= 2)
            return false;
        if (hits == 1) {
            const platform::Transform* hit = m_reusableRaycastResults[0].transform();
            // A single hit is accepted on the source itself or its direct child; a collider deeper
            // in the hierarchy counts as an obstacle.
            if (hit != sourceTransform && (hit == nullptr || hit->parent() != sourceTransform))
                return false;
        }
    }
    return true;
}

void ContextualActionManager::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> layers;
    if (reader.Optional("m_visibilitytestObstaclesLayer", layers))
        m_visibilitytestObstaclesLayer =
            platform::LayerMask::GetMask(std::span<const std::string>(layers));
}

}  // namespace game
