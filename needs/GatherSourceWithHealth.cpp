/*
 * Wears a gather source down hit by hit and swaps its looks once it is used up. Awake resolves the
 * child names that Deserialize read, DoDamage lowers the life and Recycle refills it. The end
 * comes in two parts: SetAsConsumed hides the intact look and wakes Update, while PlayConsumeFxs
 * shows the destroyed look and its effects. Update then switches the object off once the render
 * notifier has reported it visible and later not, with no near zone set on its grid entity.
 */
#include "needs/GatherSourceWithHealth.h"

#include <algorithm>
#include <string>

#include "core/grid/EntityIconType.h"
#include "core/grid/GridEntity.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "needs/TreeFallController.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorUtils.h"
#include "presentation/RenderNotifier.h"
#include "realtime/ServerEntity.h"
#include "ui/localization/LocalizationManager.h"

namespace game {

REGISTER_COMPONENT(GatherSourceWithHealth);

namespace {

// Equipment is searched before the bag, and a missing inventory simply counts as holding no such
// tool. The tool found is dropped, since the caller only needs to know that one exists.
bool HasToolOfFamily(const Survivor& survivor, ToolFamilyTypes family) {
    InventoryItemDataPtr tool;
    if (const Inventory* equipment = survivor.GetEquipment();
        equipment != nullptr && SurvivorUtils::HasToolEquiped(*equipment, family, tool))
        return true;
    const Inventory* bag = survivor.GetBag();
    return bag != nullptr && SurvivorUtils::GetBestToolItemInFamily(*bag, family, tool);
}

platform::GameObject* FindChildObject(const platform::Component& owner, const std::string& name) {
    // An unset name field gives null here without a search, so a source may leave out any of its
    // optional children.
    if (name.empty())
        return nullptr;
    platform::Transform* child = owner.transform()->Find(name);
    return child != nullptr ? child->gameObject() : nullptr;
}

}  // namespace

const ErrorRegistry& GatherSourceWithHealth::CheckForErrorsBeforeTriggered(
    platform::GameObject* who) {
    const ErrorRegistry& space = BaseGatherSource::CheckForErrorsBeforeTriggered(who);
    // An error from the base check ends the test here, so a survivor with neither room nor tool is
    // told about the space only. Hands is the one family that skips the search; a source left at
    // None still goes through it.
    if (space.HasErrors() || m_toolFamilyType == ToolFamilyTypes::Hands)
        return space;
    const Survivor* survivor = who != nullptr ? who->GetComponent<Survivor>() : nullptr;
    // A user that is null or has no Survivor component is refused like a survivor without the
    // tool.
    if (survivor == nullptr || !HasToolOfFamily(*survivor, m_toolFamilyType)) {
        LocalizationManager* localization = LocalizationManager::Instance();
        m_errorRegistry.AddError(0, localization != nullptr
                                        ? localization->GetText(NECESSARY_TOOL_ERROR)
                                        : std::string(NECESSARY_TOOL_ERROR));
    }
    return m_errorRegistry;
}

void GatherSourceWithHealth::PlayEffect(const platform::GameObject* prefab,
                                        const platform::Vector3& localOffset) const {
    if (prefab == nullptr)
        return;
    PoolManager* pools = PoolManager::Instance();
    platform::GameObject* effect = pools != nullptr ? pools->GetInstance(prefab) : nullptr;
    if (effect == nullptr)
        return;
    // The offset is in the source's local space, so the effect follows the source's rotation. It
    // is placed before it is activated, so that it does not start at the spot where the pooled
    // instance was last used.
    effect->transform()->SetPosition(transform()->TransformPoint(localOffset));
    effect->SetActive(true);
}

void GatherSourceWithHealth::DoDamage(float damage, bool isLocalPlayer) {
    // The clamp keeps the life between 0 and the maximum: 20 left and a hit of 50 ends at 0, not
    // -30. A remote hit skips this line but still plays everything below.
    if (isLocalPlayer)
        m_life = std::clamp(m_life - damage, 0.0f, m_maxLife);
    PlayEffect(m_hitParticlesPrefab, m_hitParticlesOffset);
    if (m_hitSound.GetAudioCueSO() != nullptr &&
        platform::Time::unscaledTime() > m_nextDamageSound) {
        m_hitSound.PlaySound(transform()->TransformPoint(m_hitParticlesOffset), DamageGroups::None,
                             HearingIntensities::None);
        // The pause is drawn anew after each sound. With the default range of 0.25 to 0.5, a sound
        // at 10.0 s that draws 0.3 keeps later hits silent up to 10.3 s. Unscaled time keeps the
        // pause independent of the game's time scale.
        m_nextDamageSound = platform::Time::unscaledTime() +
                            platform::Random::Range(m_damageSoundMinTime, m_damageSoundMaxTime);
    }
    for (const auto& listener : m_listeners) {
        // A reference that has become null stays null through the cast and is skipped.
        if (auto* target = dynamic_cast<IGatherSourceListener*>(listener.Get()))
            target->OnHit(damage);
    }
}

void GatherSourceWithHealth::PlayConsumeFxs(ServerEntity* userEntity) {
    PlayEffect(m_destroyParticlesPrefab, m_destroyParticlesOffset);
    for (const auto& listener : m_listeners) {
        if (auto* target = dynamic_cast<IGatherSourceListener*>(listener.Get()))
            target->OnGather();
    }
    if (m_destroySound.GetAudioCueSO() != nullptr)
        m_destroySound.PlaySound(transform()->TransformPoint(m_destroyParticlesOffset),
                                 DamageGroups::None, HearingIntensities::None);
    platform::GameObject* destroyed = m_visualWhenDestroy.Get();
    // A source without a destroyed look is done here, so anything that must happen for every
    // source belongs above this line.
    if (destroyed == nullptr)
        return;
    destroyed->SetActive(true);
    if (auto* fall = destroyed->GetComponent<TreeFallController>()) {
        // The turn is about the vertical axis: a user facing (0, 0, 1) sends the trunk towards
        // about (0.17, 0, 0.98).
        const platform::Vector3 direction =
            userEntity != nullptr ? platform::Quaternion::Euler(0.0f, FALL_DIRECTION_TURN, 0.0f) *
                                        userEntity->transform()->forward()
                                  : platform::Vector3::right();
        fall->DirectionToFall(direction);
    }
}

void GatherSourceWithHealth::SetAsConsumed(bool fromSaveGame) {
    BaseGatherSource::SetAsConsumed(fromSaveGame);
    // Update has a source to hide from now on.
    SetUpdateSleeping(false);
    if (platform::GameObject* visual = m_visual.Get())
        visual->SetActive(false);
    if (GridEntity* grid = m_gridEntity.Get();
        grid != nullptr && grid->Icon() != EntityIconType::None)
        grid->SetIcon(EntityIconType::None);
}

// Undoes SetAsConsumed and PlayConsumeFxs: full life, intact look on, destroyed look off, and the
// minimap icon put back to the one Awake remembered.
void GatherSourceWithHealth::Recycle(bool recycleAll) {
    BaseGatherSource::Recycle(recycleAll);
    m_life = m_maxLife;
    if (platform::GameObject* visual = m_visual.Get())
        visual->SetActive(true);
    if (platform::GameObject* destroyed = m_visualWhenDestroy.Get())
        destroyed->SetActive(false);
    if (GridEntity* grid = m_gridEntity.Get())
        grid->SetIcon(static_cast<EntityIconType>(m_originalMiniMapIcon));
}

void GatherSourceWithHealth::Awake() {
    BaseGatherSource::Awake();
    // A reference that is already set is kept; the names only fill the empty ones.
    if (!m_visual)
        m_visual = FindChildObject(*this, m_visualName);
    if (!m_visualWhenDestroy)
        m_visualWhenDestroy = FindChildObject(*this, m_visualWhenDestroyName);
    if (!m_renderNotifier) {
        if (platform::GameObject* child = FindChildObject(*this, m_renderNotifierName))
            m_renderNotifier = child->GetComponent<RenderNotifier>();
    }
    // Needed for sources built in code, which do not pass through Deserialize and would otherwise
    // keep the initial life of 0.
    m_life = m_maxLife;
    m_gridEntity = GetComponent<GridEntity>();
    m_hasGridEntity = static_cast<bool>(m_gridEntity);
    if (const GridEntity* grid = m_gridEntity.Get())
        m_originalMiniMapIcon = static_cast<int>(grid->Icon());
    if (m_hasListeners) {
        m_listeners.clear();
        // Inactive children are included, so listeners that are switched off at this moment still
        // hear later hits.
        for (IGatherSourceListener* listener :
             gameObject()->GetComponentsInChildren<IGatherSourceListener>(true)) {
            if (auto* component = dynamic_cast<platform::Component*>(listener))
                m_listeners.emplace_back(component);
        }
    }
}

void GatherSourceWithHealth::OnDisable() {
    BaseGatherSource::OnDisable();
    // A source that is enabled again has to be seen again before Update may hide it.
    m_hasBeenVisible = false;
}

void GatherSourceWithHealth::Update() {
    // Only a used-up source hides: a busy or restricted one that is not used
    // up would vanish under a player who has not finished with it. (A used-up
    // source can never be interacted with, so that is the only test.) Until
    // it is used up the source stays out of the Update loop: SetAsConsumed
    // brings it back.
    if (!m_consumed) {
        SetUpdateSleeping(true);
        return;
    }
    const RenderNotifier* notifier = m_renderNotifier.Get();
    const bool visible = notifier != nullptr && notifier->IsVisible();
    // The first sighting after consumption only sets the flag. A source used up while off screen,
    // or restored as used up, therefore stays until it has been on screen once.
    if (!m_hasBeenVisible) {
        m_hasBeenVisible = visible;
        return;
    }
    if (visible)
        return;
    const GridEntity* grid = m_gridEntity.Get();
    // Some survivor zone still covers the source. Without a grid entity the screen alone decides.
    if (grid != nullptr && grid->NearZoneMask() != 0)
        return;
    gameObject()->SetActive(false);
}

void GatherSourceWithHealth::Deserialize(platform::JsonReader& reader) {
    BaseGatherSource::Deserialize(reader);
    reader.Optional("m_visual", m_visualName);
    reader.Optional("m_visualWhenDestroy", m_visualWhenDestroyName);
    reader.Optional("m_renderNotifier", m_renderNotifierName);
    reader.OptionalEnum("m_gatherType", m_gatherType, kGatherTypesNames);
    reader.OptionalEnum("m_toolFamilyType", m_toolFamilyType, kToolFamilyTypesNames);
    reader.Optional("m_maxLife", m_maxLife);
    reader.Optional("m_experience", m_experience);
    reader.Optional("m_hasListeners", m_hasListeners);
    reader.Optional("m_damageSoundMinTime", m_damageSoundMinTime);
    reader.Optional("m_damageSoundMaxTime", m_damageSoundMaxTime);
    m_hitSound.Deserialize(reader, "m_hitSound");
    m_destroySound.Deserialize(reader, "m_destroySound");
    std::string prefab;
    if (reader.Optional("m_hitParticlesPrefab", prefab) && !prefab.empty())
        m_hitParticlesPrefab = Prefabs::Get(prefab);
    prefab.clear();
    if (reader.Optional("m_destroyParticlesPrefab", prefab) && !prefab.empty())
        m_destroyParticlesPrefab = Prefabs::Get(prefab);
    reader.Optional("m_hitParticlesOffset", m_hitParticlesOffset);
    reader.Optional("m_destroyParticlesOffset", m_destroyParticlesOffset);
    // Has to follow the reading of m_maxLife, so that a template with 30 starts at 30 and not at
    // the default 50.
    m_life = m_maxLife;
}

}  // namespace game
