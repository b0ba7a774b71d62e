// A world object the survivor gathers a fixed item from once (a tree, a rock,
// a bush, a pick-up): the target of a Gather or Pickup contextual source on
// the same object. Its networked interactive entity decides who completes the
// interaction; the completing local survivor gets the items, and the source
// stays consumed in the level's saved state until it is recycled.
#pragma once

#include <string>
#include <string_view>

#include "actors/stats/ActorStatTypes.h"
#include "core/errors/ErrorRegistry.h"
#include "core/errors/IRecyclable.h"
#include "needs/ContextualActionUser.h"
#include "needs/IContextualActionTarget.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "realtime/InteractiveEntity.h"

namespace game {

class InventoryItemSO;
class ServerEntity;
class Survivor;

// Components under a source that react when its contextual action ends (a
// campfire's effect).
class IContextualActionListener {
public:
    virtual ~IContextualActionListener() = default;
    virtual void OnActionFinished() = 0;
};

class BaseGatherSource : public platform::Component,
                         public IContextualActionTarget,
                         public IRecyclable {
public:
    static constexpr std::string_view NO_SPACE = "NO_SPACE";
    // Seconds the floating gather label stays.
    static constexpr float GATHER_LABEL_TIME = 1.5f;

    // --- IContextualActionTarget ---
    // False while the object is inactive, restricted to another user or
    // consumed; otherwise whether the interactive entity is free.
    bool CanBeInteracted(const ContextualActionUser* user) const override;
    // The space check: room for the whole yield (the base quantity and the
    // largest extra yield the survivor can get) in the equipment's non-full
    // stacks of the item and the bag; else error 0 with the text of NO_SPACE.
    // The registry is reused by every call.
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* who) override;
    bool BindWithContextualActionSource(ContextualActionTypes type) const override;
    // The gathering steps drive the interaction.
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override {}
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool /*success*/) override {}
    void ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                 ContextualActionUser* /*user*/) override {}

    // The source is not consumed any more (its pooled object is reused).
    void Recycle(bool recycleAll) override;

    // Marks the source consumed for good, tells the listeners under it, keeps
    // the completion in the level's saved state unless it comes from there,
    // and marks the save as changed.
    virtual void SetAsConsumed(bool fromSaveGame);
    // The effects of a completion by that user (null when it is unknown);
    // none in the base kind.
    virtual void PlayConsumeFxs(ServerEntity* /*userEntity*/) {}
    // Does nothing in every kind of source.
    virtual void SendAnalyticEvent(const InventoryItemSO* /*item*/, int /*quantity*/) {}

    // Gives the items to the user's survivor: the base quantity, maybe an
    // extra yield from its stat, first into its equipment's non-full stacks,
    // the rest into its bag. Returns the quantity gained; an entity not
    // managed on this device or without a Survivor gets nothing.
    int AddItemToInventory(ServerEntity* userEntity);

    // Only that user may gather (none lifts the restriction).
    void RestrictGatheringToSingleUser(ContextualActionUser* user);
    void RemoveRestriction();

    // The extra-yield stat that suits a result item.
    static ActorStatTypes GetYieldMultiplierStatType(const InventoryItemSO* gatherResult);

    const InventoryItemSO* GatherResultItem() const { return m_gatherResultItem; }
    void SetGatherResultItem(const InventoryItemSO* item) { m_gatherResultItem = item; }
    int Quantity() const { return m_quantity; }
    void SetQuantity(int quantity) { m_quantity = quantity; }
    bool Consumed() const { return m_consumed; }
    bool IsCityItem() const { return m_isCityItem; }
    void SetExtraYield(ActorStatTypes stat, int amount) {
        m_extraYieldStat = stat;
        m_extraYieldAmount = amount;
    }
    // True when consumed or flagged; writing sets the flag.
    bool IgnoreForBuildingPlacement() const { return m_consumed || m_ignoreForBuildingPlacement; }
    void SetIgnoreForBuildingPlacement(bool ignore) { m_ignoreForBuildingPlacement = ignore; }
    bool IgnoreForWallPlacment() const { return m_ignoreForWallPlacement; }
    void SetIgnoreForWallPlacment(bool ignore) { m_ignoreForWallPlacement = ignore; }
    void SetLootPointWhenRemoteConsume(const platform::GameObject* prefab, bool generate) {
        m_lootPointWhenRemoteConsume = prefab;
        m_generateLootPointWhenRemotePlayerConsumesThisGather = generate;
    }
    InteractiveEntity* GetInteractiveEntity() const { return m_interactiveEntity.Get(); }
    ContextualActionUser* RestrictedToUser() const { return m_restrictedToUser.Get(); }
    bool IsRestricted() const { return m_isRestricted; }

    // The interactive entity's answer (the result, the client user's and the
    // server user's server ids). Public for the entity's event.
    void OnInteractionResult(InteractiveEntity::InteractionResult result, int clientUserId,
                             int serverUserId);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Fields: "m_gatherResultItem" (an item id name), "m_quantity",
    // "m_isCityItem", "m_extraYieldStat", "m_extraYieldAmount",
    // "m_ignoreForBuildingPlacement", "m_ignoreForWallPlacement",
    // "m_generateLootPointWhenRemotePlayerConsumesThisGather",
    // "m_lootPointWhenRemoteConsume" (a template id), "m_consumed"; all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

    // Read by the entity panel and the traps; written by tests and content.
    // Not owned: a definition of the item database.
    const InventoryItemSO* m_gatherResultItem = nullptr;
    int m_quantity = 1;
    bool m_consumed = false;

protected:
    // The whole yield the survivor may get from one completion.
    int LargestYieldFor(const Survivor& survivor) const;
    // After a remote completion: a pooled loot point with the same yield.
    void GenerateRemoteLootPoint();
    // The mesh parts under the source (inactive ones too) are drawn by the
    // static batches while it is enabled, by their own renderers otherwise.
    void SetPartsBaked(bool baked);

    bool m_isCityItem = false;
    ActorStatTypes m_extraYieldStat = ActorStatTypes::None;
    int m_extraYieldAmount = 1;
    bool m_isRestricted = false;
    bool m_ignoreForBuildingPlacement = false;
    bool m_ignoreForWallPlacement = false;
    bool m_generateLootPointWhenRemotePlayerConsumesThisGather = false;
    // A template (core/pools/Prefabs.h), not owned.
    const platform::GameObject* m_lootPointWhenRemoteConsume = nullptr;
    ErrorRegistry m_errorRegistry;
    platform::Ref<ContextualActionUser> m_restrictedToUser;
    platform::Ref<InteractiveEntity> m_interactiveEntity;
    bool m_subscribed = false;
};

}  // namespace game
