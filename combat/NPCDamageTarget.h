// The damage target of creatures and human NPCs: it dies once per life, tells
// the creature's brain, grants the kill's experience, and outlines the body
// (in the loot colour while it has loot). Creatures are pooled: a recycled
// target lives again with its overrides cleared.
#pragma once

#include <memory>

#include "combat/BasicDamageTarget.h"
#include "combat/DamageEnums.h"
#include "items/definitions/ItemIds.h"
#include "platform/math/Color.h"

namespace game {

class ActorStateSwitcher;
class GameItemSO;
class DeathSequenceParam;
class HitFeedbackController;
class SoftCollider;

// TODO: the outline colour reaches the body's material ("_Tint3") once the
// platform's renderers carry materials; the zombie highlight delay, the mission's kill metric and
// the quest manager's kill notice wait on their owners (combat/, presentation/, world_map/).
class NPCDamageTarget : public BasicDamageTarget {
public:
    enum class HighlightState : int32_t { None = 0, Default = 1, Loot = 2 };

    static constexpr const char* HIGHLIGHT = "_Tint3";
    static constexpr platform::Color BLACK{0.0f, 0.0f, 0.0f, 0.0f};
    static constexpr const char* KILLED_ENEMY = "KILLED_ENEMY";
    // Seconds a fresh kill holds its loot highlight back.
    static constexpr float LOOT_HIGHLIGHT_DELAY = 0.5f;

    NPCDamageTarget();
    ~NPCDamageTarget() override;

    // A killed body gets no loot.
    bool ForceNoLoot() const { return m_forceNoLoot; }
    void SetForceNoLoot(bool forceNoLoot) { m_forceNoLoot = forceNoLoot; }
    // A kill gives FixedXP instead of the creature's experience.
    bool OverrideXP() const { return m_overrideXP; }
    void SetOverrideXP(bool overrideXP) { m_overrideXP = overrideXP; }
    int FixedXP() const { return m_fixedXP; }
    void SetFixedXP(int fixedXP) { m_fixedXP = fixedXP; }
    bool Killed() const { return m_killed; }
    // The definition the creature was spawned from, which its kill counts
    // for in the quests; null when it was not spawned from one.
    const GameItemSO* ItemDefinition() const { return m_itemDefinition; }
    void SetItemDefinition(const GameItemSO* definition) { m_itemDefinition = definition; }

    // The outline now shown; BLACK while off.
    const platform::Color& OutlineColor() const { return m_outlineColor; }
    bool OutlineModified() const { return m_outlineModified; }
    bool HasOutlinePass() const { return m_hasOutlinePass; }
    void SetHighlight(HighlightState state);
    void SetHighlight(const platform::Color& color);
    // Places the loot-bag model of that item where the body is (the first
    // child of the item's template, the template whole when it has no
    // child, or a bare object named after the item when it has none),
    // stores it as the lootable inventory's LootBagDummy and moves the
    // contextual source's origin to it. Null when the object has no
    // lootable inventory.
    platform::GameObject* CreateLootBag(ItemIds lootBagItem);
    // A body that holds loot: an explosion's death (`killingPreset`) leaves
    // the loot bag ContextualActionLootDeadEnemyBag, and the body's
    // contextual source is switched on so it can be looted.
    void OfferLoot(DeathHitPresetTypes killingPreset);

    // The base initialisation and the hit reactions' set-up (moving the
    // body); the default outline colour is captured once.
    void Initialize(float maxHealth) override;
    // Once per life (a second kill is refused with an error log): the base
    // kill, the brain told, the body's soft collider shrunk to nothing (the
    // living steer around it, not the dead), and the kill's experience for the main local
    // player: FixedXP (when at least 1) with OverrideXP, else the creature's
    // experience module's award for its difficulty module, when it has both.
    void Kill(const Damage& damage) override;
    // The base, alive again, the soft collider back to its radius, the
    // outline back to its default, and the loot and experience overrides
    // cleared (FixedXP stays).
    void Recycle(bool recycleAll) override;

    // Fields after the base's: "m_hasOutlinePass", "m_originalColor",
    // "m_lootHighlight", "ForceNoLoot", "OverrideXP", "FixedXP".
    void Deserialize(platform::JsonReader& reader) override;
    // The base creation, then the state switcher and the body's soft collider
    // (its radius remembered); the target accepts hits that other devices
    // report.
    void Awake() override;

protected:
    ActorStateSwitcher* StateSwitcher() const;
    HitFeedbackController* HitFeedback() const;
    std::shared_ptr<DeathSequenceParam> m_deathSequenceParam;

private:
    platform::Ref<ActorStateSwitcher> m_actorStateSwitcher;
    mutable platform::Ref<HitFeedbackController> m_hitFeedbackController;
    platform::Ref<SoftCollider> m_softCollider;
    float m_softColliderRadius = 0.0f;
    bool m_hasOutlinePass = true;
    platform::Color m_lootHighlight{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    platform::Color m_originalColor = platform::Color::white();
    platform::Color m_outlineColor = platform::Color::white();
    const GameItemSO* m_itemDefinition = nullptr;
    bool m_killed = false;
    bool m_outlineModified = false;
    bool m_hasOriginal = false;
    bool m_forceNoLoot = false;
    bool m_overrideXP = false;
    int m_fixedXP = 0;
};

}  // namespace game
