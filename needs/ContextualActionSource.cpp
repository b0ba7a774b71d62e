/*
 * Makes a scene object something a player can interact with, and shows a floating icon and
 * highlight for it. Awake turns the loaded paths and keys into references and finds the sibling
 * components; Start checks them and registers with the ContextualActionManager, which hands back
 * the index kept in m_index. While registered, the source can be marked as candidate and shows or
 * hides its icon. A started or finished interaction goes to the bound target first, then the
 * triggers, then the event listeners. Disabling undoes the registration, icon, highlight and
 * origin override.
 */
#include "needs/ContextualActionSource.h"

#include <cmath>

#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "needs/ContextualActionManager.h"
#include "needs/ContextualActionTrigger.h"
#include "needs/LootableInventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/IHighlight.h"
#include "realtime/ServerEntity.h"
#include "ui/floating/FloatingUI.h"
#include "ui/floating/FloatingUIContextualAction.h"
#include "ui/floating/FloatingUIManager.h"

namespace game {

REGISTER_COMPONENT(ContextualActionSource);

namespace {

// Spellings accepted for m_showFloatingDistance in the data that Deserialize reads; renaming one
// breaks existing data that uses it.
constexpr std::pair<std::string_view, ContextualActionSource::ShowFloatingDistance>
    kFloatingModes[] = {
        {"None", ContextualActionSource::ShowFloatingDistance::None},
        {"FarDistance", ContextualActionSource::ShowFloatingDistance::FarDistance},
        {"InteractionDistance", ContextualActionSource::ShowFloatingDistance::InteractionDistance},
};

// The first component of the object that implements I, with the component
// that carries it (held by reference, since an interface is no Object).
template <class I>
I* FindInterface(const platform::GameObject* go, platform::Ref<platform::Component>& holder) {
    // Cleared first so that a failed search cannot leave the component of an earlier one behind.
    // Callers test the holder before they touch the raw interface pointer.
    holder.Reset();
    I* found = go != nullptr ? go->GetComponent<I>() : nullptr;
    if (found != nullptr)
        holder = dynamic_cast<platform::Component*>(found);
    return found;
}

}  // namespace

std::string ContextualActionSource::ToString() const {
    return name() + ", m_type: " + game::ToString(m_type) +
           ", m_priorities: " + game::ToString(m_priorities);
}

// Keeps the squared radius in step with the distance: 3 gives 9. Code that writes
// m_canBeInteractedDistance directly must refresh m_sqrRadius too, as Awake does.
void ContextualActionSource::SetCanBeInteractedDistance(float distance) {
    m_canBeInteractedDistance = distance;
    m_sqrRadius = distance * distance;
}

// Stores the full angle and its half, so 90 gives 45. The sign is ignored by the zero check: -45
// keeps the angle test on, while 0.005 switches it off. m_angle and m_halfAngle keep their values
// even then.
void ContextualActionSource::SetUseAngle(bool useAngle, float angle) {
    m_useAngle = useAngle;
    m_angle = angle;
    m_halfAngle = angle * 0.5f;
    if (m_useAngle && std::fabs(m_angle) < 0.01f) {
        // This branch is reached only with the flag on, hence the fixed "True" in the message.
        platform::Debug::LogError(platform::Format(
            "[ERROR] Contextual action has Use Angle: {0} but with Angle: {1}. We will set Use "
            "Angle to false.",
            "True", m_angle));
        m_useAngle = false;
    }
}

// Without a prefab there is nothing to show, so the mode drops to None as well. Passing a prefab
// later does not bring the earlier mode back.
void ContextualActionSource::SetFloatingIconPrefab(const platform::GameObject* prefab) {
    m_floatingIconPrefab = const_cast<platform::GameObject*>(prefab);
    if (prefab == nullptr)
        m_showFloatingDistance = ShowFloatingDistance::None;
}

game::ServerEntity* ContextualActionSource::GetServerEntity() const {
    return m_serverEntity.Get();
}

// An entity set here before Awake is kept, because RefreshComponents searches only while the
// reference is empty.
void ContextualActionSource::SetServerEntity(game::ServerEntity* entity) {
    m_serverEntity = entity;
}

// The raw interface pointer is trusted only while the component reference beside it still holds.
// Read the target through here, not through m_contextualTarget.
IContextualActionTarget* ContextualActionSource::ContextualTarget() const {
    return m_contextualTargetComponent ? m_contextualTarget : nullptr;
}

FloatingUIContextualAction* ContextualActionSource::FloatingIconInstance() const {
    return m_floatingIconInstance.Get();
}

// True when RefreshComponents bound this very component as the target. InteractionStarted and
// InteractionFinished then skip the call to the target, so the source does not notify itself.
bool ContextualActionSource::IsOwnTarget() const {
    return m_contextualTargetComponent.Get() == this;
}

// Each lookup runs only when a path or key was given and the reference is still empty, so a
// reference assigned from code wins and repeated calls do no harm. A missing renderer is logged; a
// missing origin is not, since Origin() falls back to the object's own transform.
void ContextualActionSource::ResolvePaths() {
    if (!m_rendererPath.empty() && !m_renderer) {
        platform::Transform* child = transform()->Find(m_rendererPath);
        SetRenderer(child != nullptr ? child->gameObject()->GetComponent<platform::Renderer>()
                                     : nullptr);
        if (!m_hasRenderer)
            platform::Debug::LogError("[ERROR] Renderer not found at " + m_rendererPath + " in " +
                                      name());
    }
    if (!m_originPath.empty() && !m_origin)
        m_origin = transform()->Find(m_originPath);
    if (!m_floatingIconPrefabKey.empty() && !m_floatingIconPrefab)
        m_floatingIconPrefab = Prefabs::Get(m_floatingIconPrefabKey);
}

// Can run twice, from Awake and again from Start, so it rebuilds its results instead of adding to
// them.
void ContextualActionSource::RefreshComponents() {
    platform::GameObject* go = gameObject();
    // The last compatible target wins; every one after the first is logged.
    m_contextualTargetComponent.Reset();
    m_contextualTarget = nullptr;
    int count = 0;
    for (IContextualActionTarget* target : go->GetComponents<IContextualActionTarget>()) {
        // A target that declines this action type is passed over and does not count as a
        // duplicate. With three targets of which two accept, the count ends at 2 and one error is
        // logged.
        if (!target->BindWithContextualActionSource(m_type))
            continue;
        ++count;
        auto* component = dynamic_cast<platform::Component*>(target);
        if (count > 1) {
            platform::Debug::LogError(
                "[ERROR] The contextual action source: " + name() +
                " has more than one compatible target: " +
                (component != nullptr ? component->TypeName() : std::string()) +
                " with the type: " + game::ToString(m_type) + " Count: " + std::to_string(count));
        }
        m_contextualTarget = target;
        m_contextualTargetComponent = component;
    }
    // The object's own entity, else its owner's: a child interaction point
    // (a downed survivor's revive) acts for the body above it.
    if (!m_serverEntity)
        m_serverEntity = go->GetComponentInParent<game::ServerEntity>(true);
    m_highlight = FindInterface<IHighlight>(go, m_highlightComponent);
    m_customContextualShowFloatingPolicy =
        FindInterface<ICustomContextualShowFloatingPolicy>(go, m_floatingPolicyComponent);
    // Without this a second refresh would list each trigger twice, and each would be notified
    // twice per interaction.
    m_contextualActionTriggers.clear();
    for (ContextualActionTrigger* trigger : go->GetComponents<ContextualActionTrigger>())
        m_contextualActionTriggers.emplace_back(trigger);
}

// Works out what the loaded fields imply, since Deserialize writes them without going through the
// setters. ResolvePaths has to precede the prefab test: a source that has only a prefab key would
// otherwise lose its floating mode.
void ContextualActionSource::Awake() {
    ResolvePaths();
    m_halfAngle = m_angle * 0.5f;
    m_sqrRadius = m_canBeInteractedDistance * m_canBeInteractedDistance;
    RefreshComponents();
    if (!m_floatingIconPrefab)
        m_showFloatingDistance = ShowFloatingDistance::None;
    SetUseAngle(m_useAngle, m_angle);
}

void ContextualActionSource::Start() {
    // Set before anything else because EnableAndRegister below may enable the component, and
    // OnEnableHandler does nothing until this flag is up.
    m_startDone = true;
    // Components added after the source (objects built in code) are found
    // here; the checks wait until then for the same reason.
    if (ContextualTarget() == nullptr || !m_serverEntity)
        RefreshComponents();
    if (ContextualTarget() == nullptr) {
        platform::Debug::LogError("[ERROR] The Contextual Action Source " + name() +
                                  " has no target with the type: " + game::ToString(m_type));
        // Switches off the whole object, not just this component, and the return keeps a source
        // without a target from being registered.
        gameObject()->SetActive(false);
        return;
    }
    if (!m_serverEntity) {
        platform::Debug::LogError("[ERROR] The Contextual Action Source " + name() +
                                  " needs a ServerEntity component attached");
        gameObject()->SetActive(false);
        return;
    }
    if (!ContextualActionManager::IsAvailable()) {
        platform::Debug::LogError("[ERROR] ContextualActionManager doesn't exist in the scene");
        gameObject()->SetActive(false);
        return;
    }
    // Manually registered sources wait for someone to call EnableAndRegister. The second test
    // avoids the double registration error when code has already registered the source before
    // Start.
    if (!m_manuallyRegistered && !IsRegistered())
        EnableAndRegister();
}

void ContextualActionSource::OnEnable() {
    OnEnableHandler();
}

void ContextualActionSource::OnEnableHandler() {
    // Before Start the start does it, after its checks.
    if (!m_startDone)
        return;
    // The same conditions as in Start, but a missing manager is passed over silently here.
    if (ContextualActionManager::IsAvailable() && !m_manuallyRegistered && !IsRegistered())
        EnableAndRegister();
}

void ContextualActionSource::OnDisable() {
    RecycleWhenDisabled();
}

void ContextualActionSource::RecycleWhenDisabled() {
    Recycle(false);
}

void ContextualActionSource::EnableAndRegister() {
    // Has to be read before SetEnabled. For a started, automatic source that was disabled,
    // enabling runs OnEnable, which calls this method again and registers. The outer call then
    // sees false before and true after, and returns; reading the state later would report that as
    // a double registration.
    const bool wasRegistered = IsRegistered();
    // Enabling may register the source by itself (OnEnable).
    if (!enabled())
        SetEnabled(true);
    if (!wasRegistered && IsRegistered())
        return;
    if (wasRegistered) {
        platform::Debug::LogError("[ERROR] You are registering the contextual action " + name() +
                                  " twice. It has already an Index: " + std::to_string(m_index) +
                                  " assigned");
        return;
    }
    // Without a manager the start has reported it already.
    ContextualActionManager* manager = ContextualActionManager::Instance();
    if (manager == nullptr)
        return;
    m_index = manager->RegisterSource(this);
    m_hasRegisteredOnce = true;
}

// Runs on every disable, also for a source that was never registered, so each step must tolerate
// having nothing to undo.
void ContextualActionSource::Recycle(bool /*recycleAll*/) {
    m_isCandidate = false;
    if (m_highlightComponent && m_highlight != nullptr)
        m_highlight->Highlight(false);
    // DEFAULT_INDEX marks a source without a registration, so the manager is never asked to remove
    // it. The index must stay intact until this call and is reset at the end, even if the manager
    // is already gone.
    if (ContextualActionManager* manager = ContextualActionManager::Instance();
        manager != nullptr && m_index != DEFAULT_INDEX) {
        manager->UnregisterSource(m_index);
        // Cleared only along with a removal made here; the single-use path in InteractionStarted
        // leaves it set.
        m_hasRegisteredOnce = false;
    }
    // Goes before the override is cleared: it lets go of the icon, so SetOriginOverride finds none
    // and does not re-attach one that is being recycled.
    HideFloating(true);
    SetOriginOverride(nullptr);
    m_index = DEFAULT_INDEX;
}

// The override comes first, then the configured origin, then the object's own transform. An
// override reference that has become empty falls through to the next choice.
platform::Transform* ContextualActionSource::Origin() const {
    if (m_isOverriden) {
        if (platform::Transform* overridden = m_overrideOrigin.Get())
            return overridden;
    }
    if (platform::Transform* origin = m_origin.Get())
        return origin;
    return transform();
}

// Null removes the override. Both fields are updated before Origin() is asked, so an icon already
// on screen moves to the new anchor at once.
void ContextualActionSource::SetOriginOverride(platform::Transform* origin) {
    m_overrideOrigin = origin;
    m_isOverriden = origin != nullptr;
    if (FloatingUIContextualAction* icon = m_floatingIconInstance.Get()) {
        if (FloatingUI* floating = icon->FloatingUI())
            floating->SetFollowTransform(Origin());
    }
}

// Can be called repeatedly: the first call creates the icon, later ones reuse it. Only None is
// ruled out here; telling FarDistance from InteractionDistance is left to the caller.
void ContextualActionSource::ShowFloating(ContextualActionUser* user) {
    const ContextualActionManager* manager = ContextualActionManager::Instance();
    if (manager == nullptr || !manager->AllowFloatingUi() || !m_floatingIconPrefab ||
        m_showFloatingDistance == ShowFloatingDistance::None)
        return;
    if (m_floatingPolicyComponent && m_customContextualShowFloatingPolicy != nullptr &&
        !m_customContextualShowFloatingPolicy->CanShowFloatingIcon(user))
        return;
    FloatingUIContextualAction* icon = m_floatingIconInstance.Get();
    if (icon == nullptr && FloatingUIManager::IsAvailable()) {
        icon = FloatingUIManager::Instance()
                   ->RegisterAndInstantiateFloatingObject<FloatingUIContextualAction>(
                       m_floatingIconPrefab.Get(), Origin(), PoolManager::Instance() != nullptr);
        if (icon == nullptr)
            return;
        m_floatingIconInstance = icon;
        icon->SetIcon(m_icon);
        // A new icon starts as not interactable; the candidate check at the end raises it in the
        // same call when needed.
        icon->CanBeInteracted(false, true);
        if (m_hasIconColor)
            icon->OverrideColor(m_iconColor);
        if (FloatingUI* floating = icon->FloatingUI()) {
            floating->SetOffset(platform::Vector3());
            floating->SetWorldSpaceOffset(m_floatingOffset);
        }
    }
    if (icon == nullptr)
        return;
    if (!icon->gameObject()->activeSelf())
        icon->gameObject()->SetActive(true);
    // SetAsCandidate may have run before there was an icon to tell, so the remembered state is
    // applied here.
    if (m_isCandidate)
        icon->CanBeInteracted(true, true);
}

void ContextualActionSource::HideFloating(bool immediate) {
    FloatingUIContextualAction* icon = m_floatingIconInstance.Get();
    // Dropped before recycling, so a ShowFloating during the delay creates a fresh icon instead of
    // reviving the one on its way out.
    m_floatingIconInstance.Reset();
    if (icon == nullptr)
        return;
    // When not immediate, the value returned by the icon's switch to not interactable becomes the
    // wait before it is recycled.
    const float delay = immediate ? 0.0f : icon->CanBeInteracted(false, false);
    icon->DelayedRecycle(delay);
}

void ContextualActionSource::SetAsCandidate(bool candidate, ContextualActionUser* /*user*/) {
    m_isCandidate = candidate;
    if (m_highlightComponent && m_highlight != nullptr)
        m_highlight->Highlight(candidate);
    if (FloatingUIContextualAction* icon = m_floatingIconInstance.Get())
        icon->CanBeInteracted(candidate, false);
}

// The colour is remembered as well as applied, so icons created later by ShowFloating get it too.
void ContextualActionSource::SetFloatingColor(const platform::Color& color) {
    m_iconColor = color;
    m_hasIconColor = true;
    if (FloatingUIContextualAction* icon = m_floatingIconInstance.Get())
        icon->OverrideColor(color);
}

void ContextualActionSource::ReadyToStartInteraction(ContextualActionUser* user) {
    if (IContextualActionTarget* target = ContextualTarget())
        target->ReadyToStartInteraction(this, user);
}

void ContextualActionSource::InteractionStarted(ContextualActionUser* user) {
    m_interactingUser = user;
    HideFloating(true);
    IContextualActionTarget* target = ContextualTarget();
    if (target != nullptr && !IsOwnTarget())
        target->InteractionWithSourceStarted(user);
    for (const auto& ref : m_contextualActionTriggers) {
        if (ContextualActionTrigger* trigger = ref.Get())
            trigger->InteractionWithSourceStarted(user, target, this);
    }
    // A single-use source leaves the manager when the interaction starts, not when it finishes.
    // Resetting the index keeps a later Recycle from unregistering it again, and listeners of the
    // event below already see it unregistered.
    if (m_activateOnce && m_index != DEFAULT_INDEX) {
        if (ContextualActionManager* manager = ContextualActionManager::Instance())
            manager->UnregisterSource(m_index);
        m_index = DEFAULT_INDEX;
    }
    OnInteractionStarted.Invoke(user);
}

void ContextualActionSource::InteractionFinished(ContextualActionUser* user, bool success) {
    m_interactingUser.Reset();
    IContextualActionTarget* target = ContextualTarget();
    if (target != nullptr && !IsOwnTarget())
        target->InteractionWithSourceFinished(user, success);
    for (const auto& ref : m_contextualActionTriggers) {
        if (ContextualActionTrigger* trigger = ref.Get())
            trigger->InteractionWithSourceFinished(user, success, target, this);
    }
    // Special loot happens once per player: a second visit ends quietly.
    if (LootableInventory* loot = GetComponent<LootableInventory>();
        loot != nullptr && loot->OneTimeEventId() != OneTimeEvent::None) {
        // Only the event is withheld: the target and the triggers have been told by now. The first
        // visit records the event and goes on to Invoke; the second returns here.
        if (loot->OneTimeEventRecorded())
            return;
        loot->RecordOneTimeEvent();
    }
    OnInteractionFinished.Invoke(user, success);
}

// Has to run before Awake, which derives the squared distance and half angle from these values.
// The renderer, origin and prefab entries are kept as text, and ResolvePaths turns them into
// references.
void ContextualActionSource::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_type", m_type, ContextualActionTypeNames());
    reader.OptionalEnum("m_priorities", m_priorities, ContextualActionPriorityNames());
    reader.Optional("m_icon", m_icon);
    reader.Optional("m_renderer", m_rendererPath);
    reader.Optional("m_origin", m_originPath);
    reader.Optional("m_manuallyRegistered", m_manuallyRegistered);
    reader.Optional("m_activateOnce", m_activateOnce);
    reader.Optional("m_canBeInteractedDistance", m_canBeInteractedDistance);
    reader.Optional("m_movePlayerToInteractionDistance", m_movePlayerToInteractionDistance);
    reader.Optional("m_interactionDistance", m_interactionDistance);
    reader.Optional("m_useAngle", m_useAngle);
    reader.Optional("m_angle", m_angle);
    reader.OptionalEnum("m_showFloatingDistance", m_showFloatingDistance, kFloatingModes);
    reader.Optional("m_floatingIconPrefab", m_floatingIconPrefabKey);
    reader.Optional("m_floatingOffset", m_floatingOffset);
    reader.Optional("m_nameToSendAnalytics", m_nameToSendAnalytics);
}

}  // namespace game
