#include "combat/NPCDamageTarget.h"

#include "actors/actions/AnimatorHelper.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "combat/DeathSequence.h"
#include "combat/HitFeedbackController.h"
#include "creatures/EnemyDifficultyLevelModule.h"
#include "creatures/EnemyExperienceModule.h"
#include "creatures/NPCBrain.h"
#include "creatures/SoftCollider.h"
#include "items/definitions/ItemDatabase.h"
#include "needs/ContextualActionSource.h"
#include "needs/LootableInventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "player/AutoTargetSelector.h"
#include "player/SurvivorPlayer.h"
#include "presentation/effects/ZombieHighlight.h"
#include "world_map/QuestManager.h"

namespace game {

REGISTER_COMPONENT(NPCDamageTarget);

NPCDamageTarget::NPCDamageTarget()
    : m_deathSequenceParam(std::make_shared<DeathSequenceParam>(SequenceTypes::Death)) {}

NPCDamageTarget::~NPCDamageTarget() = default;

void NPCDamageTarget::Awake() {
    BasicDamageTarget::Awake();
    m_actorStateSwitcher = GetComponent<ActorStateSwitcher>();
    if (SoftCollider* collider = gameObject()->GetComponentInChildren<SoftCollider>(true)) {
        m_softCollider = collider;
        m_softColliderRadius = collider->m_radius;
    }
    // In a match the devices that see a hit on a creature report it, and it
    // counts here.
    m_canReceiveNonAuthoritativeDamage = true;
}

ActorStateSwitcher* NPCDamageTarget::StateSwitcher() const {
    return m_actorStateSwitcher.Get();
}

HitFeedbackController* NPCDamageTarget::HitFeedback() const {
    if (!m_hitFeedbackController)
        m_hitFeedbackController = GetComponent<HitFeedbackController>();
    return m_hitFeedbackController.Get();
}

void NPCDamageTarget::Initialize(float maxHealth) {
    BasicDamageTarget::Initialize(maxHealth);
    if (HitFeedbackController* feedback = HitFeedback()) {
        AnimatorHelper* helper = GetComponent<AnimatorHelper>();
        feedback->Initialize(helper != nullptr ? helper->GetAnimator() : nullptr,
                             GetComponent<platform::Rigidbody>(), true);
    }
    if (m_hasOutlinePass && !m_hasOriginal) {
        m_outlineColor = m_originalColor;
        m_hasOriginal = true;
    }
}

void NPCDamageTarget::SetHighlight(HighlightState state) {
    if (!m_hasOutlinePass)
        return;
    switch (state) {
        case HighlightState::Loot:
            SetHighlight(m_lootHighlight);
            break;
        case HighlightState::Default:
            SetHighlight(m_originalColor);
            break;
        case HighlightState::None:
            SetHighlight(BLACK);
            break;
    }
    m_outlineModified = state != HighlightState::Default;
}

void NPCDamageTarget::SetHighlight(const platform::Color& color) {
    if (!m_hasOutlinePass)
        return;
    m_outlineColor = color;
    m_outlineModified = true;
}

platform::GameObject* NPCDamageTarget::CreateLootBag(ItemIds lootBagItem) {
    auto* lootable = GetComponent<LootableInventory>();
    if (lootable == nullptr)
        return nullptr;
    const platform::Vector3 position = transform()->position();
    const platform::Quaternion rotation = transform()->rotation();
    platform::GameObject* bag = nullptr;
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item = database != nullptr ? database->GetItem(lootBagItem) : nullptr;
    if (item != nullptr && item->ItemTemplate().IsTemplate()) {
        if (const auto tmpl = platform::ObjectTemplate::Load(item->ItemTemplate().TemplateId())) {
            // The bag's template is a whole lootable object (it stands in for
            // a dead creature on a reload); the body keeps its own loot, so
            // only the template's first child, its model, is placed (a
            // template without children is placed whole). Made under an
            // inactive holder, the rest never wakes.
            platform::GameObject* holder = platform::GameObject::Create("LootBagHolder");
            holder->SetActive(false);
            platform::GameObject* whole = tmpl->Instantiate(holder->transform());
            platform::Transform* model = whole != nullptr && !whole->transform()->children().empty()
                                             ? whole->transform()->children().front()
                                             : nullptr;
            bag = model != nullptr ? model->gameObject() : whole;
            if (bag != nullptr) {
                bag->transform()->SetParent(nullptr, false);
                bag->transform()->SetPositionAndRotation(position, rotation);
            }
            platform::Object::Destroy(holder);
        }
    }
    if (bag == nullptr) {
        bag = platform::GameObject::Create(ToString(lootBagItem));
        bag->transform()->SetPositionAndRotation(position, rotation);
    }
    lootable->SetLootBagDummy(bag);
    if (auto* source = GetComponent<ContextualActionSource>())
        source->SetOriginOverride(bag->transform());
    return bag;
}

void NPCDamageTarget::OfferLoot(DeathHitPresetTypes killingPreset) {
    if (killingPreset == DeathHitPresetTypes::Explosion)
        CreateLootBag(ItemIds::ContextualActionLootDeadEnemyBag);
    // Only the body's loot source: other sources on the body keep their state.
    for (ContextualActionSource* source : gameObject()->GetComponents<ContextualActionSource>()) {
        if (source->Type() != ContextualActionTypes::Loot)
            continue;
        if (source->IsRegistered())
            source->SetEnabled(true);
        else
            source->EnableAndRegister();
    }
}

void NPCDamageTarget::Kill(const Damage& damage) {
    if (m_killed) {
        platform::Debug::LogError("[ERROR] Can't kill " + gameObject()->name() +
                                  " because it's already killed'");
        return;
    }
    m_killed = true;
    BasicDamageTarget::Kill(damage);
    if (auto* brain = GetComponent<NPCBrain>())
        brain->Death();
    // A template may list the collider after the target: found here then.
    if (!m_softCollider) {
        if (SoftCollider* collider = gameObject()->GetComponentInChildren<SoftCollider>(true)) {
            m_softCollider = collider;
            m_softColliderRadius = collider->m_radius;
        }
    }
    if (SoftCollider* collider = m_softCollider.Get())
        collider->m_radius = 0.0f;
    // The body turns lootable now; its loot highlight waits until it fell.
    if (ZombieHighlight* highlight = GetComponent<ZombieHighlight>())
        highlight->SetHighlightDelay(LOOT_HIGHLIGHT_DELAY);
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr)
        return;
    if (QuestManager* quests = QuestManager::Instance())
        quests->EnemyKilled(m_itemDefinition);
    if (m_overrideXP) {
        if (m_fixedXP >= 1)
            player->AddExperience(static_cast<float>(m_fixedXP), KILLED_ENEMY);
        return;
    }
    const auto* experience = GetComponent<EnemyExperienceModule>();
    const auto* difficulty = GetComponent<EnemyDifficultyLevelModule>();
    if (experience != nullptr && difficulty != nullptr)
        player->AddExperience(static_cast<float>(experience->GetXP(*difficulty)), KILLED_ENEMY);
}

void NPCDamageTarget::Recycle(bool recycleAll) {
    BasicDamageTarget::Recycle(recycleAll);
    // Back in its pool, the enemy is nobody's selected target any more.
    AutoTargetSelector::ClearTarget(this);
    m_killed = false;
    if (SoftCollider* collider = m_softCollider.Get())
        collider->m_radius = m_softColliderRadius;
    if (m_outlineModified)
        SetHighlight(HighlightState::Default);
    m_forceNoLoot = false;
    m_overrideXP = false;
}

void NPCDamageTarget::Deserialize(platform::JsonReader& reader) {
    BasicDamageTarget::Deserialize(reader);
    reader.Optional("m_hasOutlinePass", m_hasOutlinePass);
    reader.Optional("m_originalColor", m_originalColor);
    reader.Optional("m_lootHighlight", m_lootHighlight);
    reader.Optional("ForceNoLoot", m_forceNoLoot);
    reader.Optional("OverrideXP", m_overrideXP);
    reader.Optional("FixedXP", m_fixedXP);
}

}  // namespace game
