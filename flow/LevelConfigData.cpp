#include "flow/LevelConfigData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/math/Truncation.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

namespace {

// The state a stored gather source or door reads back with: its interaction
// has completed.
constexpr int kInteractionCompleted = 2;

// Health in hundredths, halves to even, limited to the field's range.
uint16_t HealthHundredths(float health) {
    if (!std::isfinite(health))
        return 0;
    const double hundredths = std::nearbyint(static_cast<double>(health) * 100.0);
    if (hundredths <= 0.0)
        return 0;
    if (hundredths >= 65535.0)
        return 65535;
    return static_cast<uint16_t>(hundredths);
}

uint8_t StateByte(int state) {
    return static_cast<uint8_t>(state & 0xFF);
}

std::string_view CategoryName(ItemCategories category) {
    for (const auto& [name, value] : kItemCategoriesNames) {
        if (value == category)
            return name;
    }
    return {};
}

void WriteBody(platform::BinaryWriter& writer, const MatchEntityData& entity,
               ItemCategories category, bool matchForm) {
    switch (category) {
        case ItemCategories::CommonZombies:
        case ItemCategories::UncommonZombies:
        case ItemCategories::AggressiveAnimals:
        case ItemCategories::PassiveAnimals:
            writer.Write(std::string_view(entity.localId));
            if (!matchForm) {
                writer.Write(TruncatedLow16(entity.x));
                writer.Write(entity.y);
                writer.Write(TruncatedLow16(entity.z));
                writer.Write(std::string_view(entity.base64));
                writer.Write(StateByte(entity.state));
            }
            return;
        case ItemCategories::GatherSource:
        case ItemCategories::Door:
            writer.Write(std::string_view(entity.localId));
            return;
        case ItemCategories::Loot:
            if (!matchForm) {
                writer.Write(std::string_view(entity.localId));
                writer.Write(std::string_view(entity.base64));
                writer.Write(StateByte(entity.state));
            }
            return;
        case ItemCategories::DestroyableScenario:
            writer.Write(std::string_view(entity.localId));
            writer.Write(HealthHundredths(entity.health));
            return;
        case ItemCategories::Attachable:
            writer.Write(std::string_view(entity.localId));
            writer.Write(StateByte(entity.state));
            writer.Write(std::string_view(entity.base64));
            return;
        default:
            platform::Debug::LogError(
                platform::Format("[ERROR] Unrecognized entity data, we will store it uncompressed: "
                                 "{0} Category: {1}",
                                 entity.ToString(), CategoryName(category)));
            writer.Write(std::string_view(entity.localId));
            writer.Write(StateByte(entity.state));
            writer.Write(TruncatedLow16(entity.x));
            writer.Write(entity.y);
            writer.Write(TruncatedLow16(entity.z));
            writer.Write(TruncatedLow16(entity.th));
            writer.Write(std::string_view(entity.base64));
            return;
    }
}

void ReadBody(platform::BinaryReader& reader, MatchEntityData& entity, ItemCategories category,
              bool matchForm) {
    switch (category) {
        case ItemCategories::CommonZombies:
        case ItemCategories::UncommonZombies:
        case ItemCategories::AggressiveAnimals:
        case ItemCategories::PassiveAnimals:
            entity.localId = reader.ReadString();
            if (!matchForm) {
                entity.x = reader.ReadInt16();
                entity.y = reader.ReadSingle();
                entity.z = reader.ReadInt16();
                entity.base64 = reader.ReadString();
                entity.state = reader.ReadByte();
            }
            // Only a dead creature is stored.
            entity.health = 0.0f;
            return;
        case ItemCategories::GatherSource:
        case ItemCategories::Door:
            entity.localId = reader.ReadString();
            entity.state = kInteractionCompleted;
            return;
        case ItemCategories::Loot:
            if (!matchForm) {
                entity.localId = reader.ReadString();
                entity.base64 = reader.ReadString();
                entity.state = reader.ReadByte();
            }
            return;
        case ItemCategories::DestroyableScenario:
            entity.localId = reader.ReadString();
            entity.health = static_cast<float>(reader.ReadUInt16()) / 100.0f;
            return;
        case ItemCategories::Attachable:
            entity.localId = reader.ReadString();
            entity.state = reader.ReadByte();
            entity.base64 = reader.ReadString();
            return;
        default:
            entity.localId = reader.ReadString();
            entity.state = reader.ReadByte();
            entity.x = reader.ReadInt16();
            entity.y = reader.ReadSingle();
            entity.z = reader.ReadInt16();
            entity.th = reader.ReadInt16();
            entity.base64 = reader.ReadString();
            return;
    }
}

// The body kind without the error line, for reading back what was written.
ItemCategories CategoryOf(ItemIds type) {
    const int value = static_cast<int>(type);
    switch (type) {
        case ItemIds::ZombieMale0:
        case ItemIds::ZombieMale1:
        case ItemIds::ZombieFemale0:
        case ItemIds::ZombieFemale1:
            return ItemCategories::CommonZombies;
        case ItemIds::ZombieUncommonMilitary:
        case ItemIds::ZombieUncommonRiot:
            return ItemCategories::UncommonZombies;
        case ItemIds::Wolf:
        case ItemIds::Crocodile:
            return ItemCategories::AggressiveAnimals;
        case ItemIds::Rabbit:
            return ItemCategories::PassiveAnimals;
        case ItemIds::ContextualActionLootChestTier1:
        case ItemIds::ContextualActionLootChestTier2:
        case ItemIds::ContextualActionLootChestTier3:
        case ItemIds::LootPoint:
            return ItemCategories::Loot;
        case ItemIds::ExplosiveBarrel:
            return ItemCategories::DestroyableScenario;
        case ItemIds::BearTrap:
        case ItemIds::AntipersonnelMine:
        case ItemIds::C4:
        case ItemIds::ClaymoreMine:
            return ItemCategories::Attachable;
        case ItemIds::ShortcutGate:
            return ItemCategories::Door;
        default:
            break;
    }
    if ((value >= static_cast<int>(ItemIds::ContextualActionGatherBerryNode) &&
         value <= static_cast<int>(ItemIds::ContextualActionPickupWoodTier1)) ||
        (value >= static_cast<int>(ItemIds::ContextualActionGatherNaturalFibersNode) &&
         value <= static_cast<int>(ItemIds::ContextualActionPickupKingsFoil)))
        return ItemCategories::GatherSource;
    return ItemCategories::None;
}

}  // namespace

void LevelConfigData::CreateOrUpdateEntity(const MatchEntityData& entity) {
    if (entity.localId.empty()) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Can't save entity: {0} because the local id is null or empty",
                             entity.ToString()));
        return;
    }
    if (entity.type == ItemIds::None) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't save entity: {0} because the id is <b>NONE</b>. Set a correct id so we "
            "can identify the entity properly.",
            entity.ToString()));
        return;
    }
    for (MatchEntityData& stored : m_entities) {
        if (stored.localId == entity.localId) {
            stored = entity;
            return;
        }
    }
    m_entities.push_back(entity);
}

bool LevelConfigData::GetEntity(std::string_view localId, MatchEntityData& entity) const {
    for (const MatchEntityData& stored : m_entities) {
        if (stored.localId == localId) {
            entity = stored;
            return true;
        }
    }
    return false;
}

void LevelConfigData::RemoveEntity(std::string_view localId) {
    for (auto it = m_entities.begin(); it != m_entities.end(); ++it) {
        if (it->localId == localId) {
            m_entities.erase(it);
            return;
        }
    }
}

bool LevelConfigData::EntityDataExist(const MatchEntityData& entity) const {
    MatchEntityData found;
    return GetEntity(entity.localId, found);
}

ItemCategories LevelConfigData::TypeToCategory(ItemIds type) {
    const ItemCategories category = CategoryOf(type);
    if (category == ItemCategories::None)
        platform::Debug::LogError(platform::Format(
            "[ERROR] Unrecognized entity of type: {0} add it to the list so we can compress data",
            ToString(type)));
    return category;
}

void LevelConfigData::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(static_cast<int32_t>(m_randomSeed));
    size_t count = m_entities.size();
    if (count > kMaxSavedEntities) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Too many entities in level {0} of {1}: {2}; only the first {3} are saved",
            m_levelIndex, m_missionId, count, kMaxSavedEntities));
        count = kMaxSavedEntities;
    }
    writer.Write(static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const MatchEntityData& entity = m_entities[i];
        writer.Write(static_cast<uint16_t>(entity.type));
        WriteBody(writer, entity, TypeToCategory(entity.type), m_matchCreationMode);
    }
    if (m_matchCreationMode)
        writer.Write(static_cast<uint8_t>(m_isDay ? 1 : 0));
}

void LevelConfigData::Deserialize(platform::BinaryReader& reader, int, int) {
    m_randomSeed = reader.ReadInt32();
    const uint16_t count = reader.ReadUInt16();
    m_entities.clear();
    // Each entity takes at least its two type bytes.
    m_entities.reserve(std::min<size_t>(count, reader.Remaining() / 2));
    for (uint16_t i = 0; i < count && reader.Ok(); ++i) {
        MatchEntityData entity;
        entity.type = static_cast<ItemIds>(reader.ReadUInt16());
        ReadBody(reader, entity, CategoryOf(entity.type), m_matchCreationMode);
        if (!reader.Ok())
            break;
        m_entities.push_back(std::move(entity));
    }
    if (m_matchCreationMode) {
        m_isDay = reader.ReadByte() != 0;
        // Loot carries no body in this form: its records come back empty.
        std::erase_if(m_entities, [](const MatchEntityData& e) { return e.localId.empty(); });
    }
}

void LevelConfigData::SerializeForMatchCreation(platform::BinaryWriter& writer) {
    m_matchCreationMode = true;
    Serialize(writer);
    m_matchCreationMode = false;
}

void LevelConfigData::DeserializeForMatchCreation(platform::BinaryReader& reader) {
    m_matchCreationMode = true;
    Deserialize(reader, 0, 0);
    m_matchCreationMode = false;
}

}  // namespace game
