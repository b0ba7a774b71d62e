/*
 * Creates a creature from a weighted table when an interaction starts. Deserialize reads the table
 * and the path of the spawn point, Start resolves that path and prepares the table, and the start
 * callback checks the device before SpawnEnemy draws, names and places the creature. Start has to
 * run before the first draw. SpawnEnemy makes no device check itself, so code calling it directly
 * must decide that first.
 */
#include "needs/ContextualActionTriggerSpawnEnemy.h"

#include "creatures/NpcInitBootstrap.h"
#include "flow/InitBootstrap.h"
#include "items/definitions/SpawnItemSO.h"
#include "needs/ContextualActionUser.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(ContextualActionTriggerSpawnEnemy);

namespace {
// In an online match only the host creates creatures.
bool IsMatchGuest() {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    // Without a session manager this is false, so offline play spawns as usual.
    return session != nullptr && NakamaSessionManager::IsOnlineMatch() && !session->IsHost();
}
}  // namespace

void ContextualActionTriggerSpawnEnemy::Start() {
    // A position set before Start wins over the path. If the reference is still empty afterwards,
    // SpawnEnemy uses this object's own transform.
    if (!m_spawnPositionPath.empty() && !m_spawnPosition)
        m_spawnPosition = transform()->Find(m_spawnPositionPath);
    m_possibleEnemies.Initialize();
}

void ContextualActionTriggerSpawnEnemy::InteractionWithSourceStarted(
    ContextualActionUser* user, IContextualActionTarget* /*target*/,
    ContextualActionSource* /*source*/) {
    const ServerEntity* entity = user != nullptr ? user->GetComponent<ServerEntity>() : nullptr;
    if (entity == nullptr || !entity->IsManagedLocally() || IsMatchGuest())
        return;
    SpawnEnemy();
}

void ContextualActionTriggerSpawnEnemy::SpawnEnemy() {
    ItemWeightData* entry = nullptr;
    if (!m_possibleEnemies.WeightedRandomElement(platform::Random::value(), entry) ||
        entry == nullptr)
        return;
    const SpawnItemSO* item = entry->GetItemSO(platform::Random::value());
    if (item == nullptr)
        return;
    // The counter moves on only after an item was drawn, so a failed draw leaves no gap in the
    // ids.
    const std::string localId = platform::Format("{0}{1}", m_localIdName, m_spawnedEnemies);
    ++m_spawnedEnemies;
    const platform::Transform* at = m_spawnPosition ? m_spawnPosition.Get() : transform();
    // The offsets on x and z are drawn separately, so the area is a square of side 2r: with r = 2
    // a corner lies about 2.83 away. The height is kept, and r = 0 gives the exact point.
    const float r = m_randomPositionRadius;
    const platform::Vector3 position =
        at->position() +
        platform::Vector3(platform::Random::Range(-r, r), 0.0f, platform::Random::Range(-r, r));
    NpcInitBootstrap::CreateBasicNpc(item->ItemTemplate(), localId, position, at->rotation(),
                                     m_autoRecycle, [](bool, InitBootstrap*) {});
}

void ContextualActionTriggerSpawnEnemy::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_possibleEnemies",
        [this](platform::JsonReader& items) { m_possibleEnemies.Deserialize(items); }, false);
    reader.Optional("m_spawnPosition", m_spawnPositionPath);
    reader.Optional("m_randomPositionRadius", m_randomPositionRadius);
    reader.Optional("m_autoRecycle", m_autoRecycle);
    reader.Optional("m_localIdName", m_localIdName);
}

}  // namespace game
