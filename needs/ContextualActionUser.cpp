/*
 * Keeps track of the source the survivor can act on and tells the old and the new source when the
 * choice changes. FixedUpdate and SampleNow both cache the transform before sampling, so the
 * manager is asked with fresh positions. The manager fills the usable list and returns the
 * candidate, which is compared with the active source. The timed sampling runs only after
 * Initialize and while the user is listening.
 */
#include "needs/ContextualActionUser.h"

#include "needs/ContextualActionManager.h"
#include "needs/ContextualActionSource.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipmentHelper.h"

namespace game {

REGISTER_COMPONENT(ContextualActionUser);

namespace {
// Half the distance between the two eye points of the line-of-sight rays.
constexpr float EYE_SIDE_OFFSET = 0.3f;
// Initial capacity of the usable list, so a sample allocates nothing.
constexpr size_t USABLE_CAPACITY = 20;
}  // namespace

void ContextualActionUser::Awake() {
    m_usableContextualActions.reserve(USABLE_CAPACITY);
    m_equipmentHelper = GetComponent<EquipmentHelper>();
}

EquipmentHelper* ContextualActionUser::GetEquipmentHelper() const {
    return m_equipmentHelper.Get();
}

void ContextualActionUser::Initialize() {
    m_initialized = true;
    m_listening = true;
    SetEnabled(true);
}

void ContextualActionUser::Initialize(std::string playerId) {
    m_playerId = std::move(playerId);
    Initialize();
}

void ContextualActionUser::Toggle(bool on) {
    // Switching off leaves the active source, the usable list and the outcome flags as the last
    // sample set them.
    if (!on) {
        m_listening = false;
        SetEnabled(false);
        return;
    }
    if (!m_initialized)
        return;
    m_listening = true;
    SetEnabled(true);
}

ContextualActionSource* ContextualActionUser::ActiveContextualActionSource() const {
    return m_activeContextualActionSource.Get();
}

void ContextualActionUser::SetActiveContextualActionSource(ContextualActionSource* source) {
    m_activeContextualActionSource = source;
}

void ContextualActionUser::CacheTransform() {
    const platform::Transform* t = transform();
    m_cachedPosition = t->position();
    m_cachedForward = t->forward();
    // The offset is added along the world axes, while the sideways shift follows the user's right.
    // At the origin, with right (1, 0, 0) and the default offset, the eyes are at (0.3, 1, 0) and
    // (-0.3, 1, 0).
    const platform::Vector3 eye = m_cachedPosition + m_raycastingPositionOffset;
    const platform::Vector3 side = t->right() * EYE_SIDE_OFFSET;
    m_cachedRaycastOrigins[0] = eye + side;
    m_cachedRaycastOrigins[1] = eye - side;
}

void ContextualActionUser::FixedUpdate() {
    if (!m_initialized || !m_listening)
        return;
    // Unscaled, so sampling goes on while the game is paused.
    const float now = platform::Time::unscaledTime();
    if (now < m_nextCheck)
        return;
    // Counted from the current time, not from the missed due time, so a long stall causes one
    // sample and no burst: due at 10.00 but run at 10.10, the next falls at 10.45.
    m_nextCheck = now + SAMPLE_INTERVAL;
    CacheTransform();
    SampleContextualActions();
}

// Ignores the initialised and listening states and leaves m_nextCheck alone, so a timed sample may
// follow shortly after.
void ContextualActionUser::SampleNow() {
    CacheTransform();
    SampleContextualActions();
}

void ContextualActionUser::SampleContextualActions() {
    // Cleared first, so the two flags describe this sample alone and at most one of them ends up
    // set.
    m_contextualActionSelected = false;
    m_contextualActionUnselected = false;
    ContextualActionManager* manager = ContextualActionManager::Instance();
    ContextualActionSource* candidate = nullptr;
    bool found = false;
    if (manager != nullptr) {
        std::tie(found, candidate) = manager->GetContextAction(this, m_usableContextualActions);
    } else {
        // Drops the raw pointers of the previous sample, since no manager refills the list.
        m_usableContextualActions.clear();
    }
    ContextualActionSource* active = m_activeContextualActionSource.Get();
    // An unchanged choice skips the notifications, so a source is not marked again at each sample.
    // On a change the old source is unmarked before the new one is marked.
    if (candidate != active) {
        if (active != nullptr)
            active->SetAsCandidate(false, this);
        if (!found) {
            m_hasContextualAction = false;
            m_contextualActionUnselected = true;
            m_activeContextualActionSource.Reset();
            return;
        }
        m_activeContextualActionSource = candidate;
        candidate->SetAsCandidate(true, this);
    }
    // Also when nothing was found while nothing was active: the HUD reads an
    // empty active source as no button.
    m_hasContextualAction = true;
    m_contextualActionSelected = true;
}

void ContextualActionUser::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_raycastingPositionOffset", m_raycastingPositionOffset);
}

}  // namespace game
