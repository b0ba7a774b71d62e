#include "save/SerializablePlayerData.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "save/SaveFormat.h"
#include "save/SerializationExt.h"
#include "ui/localization/VantorLocalization.h"

namespace game {
namespace {

constexpr uint8_t kMaleBit = 1 << 7;
constexpr uint8_t kBuiltInitialCityBit = 1 << 6;
constexpr uint8_t kWideExperienceBit = 1 << 5;
constexpr uint8_t kWideCraftedCountBit = 1 << 4;
constexpr uint8_t kHasSkinBit = 1 << 3;
constexpr uint8_t kSkinIsBigBit = 1 << 2;
constexpr uint8_t kSafeEmptyBit = 1 << 1;
constexpr uint8_t kFtueCompletedBit = 1 << 0;
constexpr uint8_t kPaymentUserBit = 1 << 7;

constexpr size_t kMaxCount = 255;

template <class List>
RecordListPtr<typename List::value_type::element_type> Reserved(size_t capacity) {
    auto list = std::make_shared<List>();
    list->reserve(capacity);
    return list;
}

// How many entries a count byte can announce; the rest is left out.
size_t WrittenCount(size_t count, std::string_view what) {
    if (count <= kMaxCount)
        return count;
    platform::Debug::LogWarning(
        platform::Format("[Save] {0} {1} do not fit in the player record; the first {2} are saved.",
                         count, what, kMaxCount));
    return kMaxCount;
}

void WriteIds(platform::BinaryWriter& writer, const std::vector<ItemIds>& ids,
              std::string_view what) {
    const size_t count = WrittenCount(ids.size(), what);
    writer.Write(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i)
        writer.Write(static_cast<uint16_t>(ids[i]));
}

void ReadIds(platform::BinaryReader& reader, std::vector<ItemIds>& ids) {
    const uint8_t count = reader.ReadByte();
    for (uint8_t i = 0; i < count && reader.Ok(); ++i)
        ids.push_back(static_cast<ItemIds>(reader.ReadUInt16()));
}

uint8_t Nibbles(int high, int low) {
    return static_cast<uint8_t>(high * 16 + low % 16);
}

}  // namespace

SerializablePlayerData::SerializablePlayerData()
    : m_equipment(Reserved<ItemList>(10)),
      m_bag(Reserved<ItemList>(50)),
      m_globalInventory(Reserved<ItemList>(50)),
      m_safeInventory(Reserved<ItemList>(1)),
      m_craftRecipesData(Reserved<ItemList>(20)),
      m_tasksData(Reserved<RecordList<ISerialize>>(10)) {
    m_learnedRecipes.reserve(200);
    m_seenRecipes.reserve(20);
    m_skills.reserve(100);
}

SerializablePlayerData::SerializablePlayerData(std::optional<std::string> playerId,
                                               std::optional<std::string> playerName, int level,
                                               const ItemList& equipment)
    : SerializablePlayerData() {
    m_playerId = std::move(playerId);
    m_playerName = std::move(playerName);
    m_level = level;
    m_equipment->insert(m_equipment->end(), equipment.begin(), equipment.end());
}

bool SerializablePlayerData::HasSkin() const {
    return m_skinColorIndex != 0 || m_hairColorIndex != 0 || m_hairIndex != 0 || m_beardIndex != 0;
}

bool SerializablePlayerData::SkinIsBig() const {
    return m_skinColorIndex > 15 || m_hairColorIndex > 15 || m_hairIndex > 15 || m_beardIndex > 15;
}

void SerializablePlayerData::SetEquipment(const ItemList& entries) {
    if (m_equipment == nullptr) {
        m_equipment = Reserved<ItemList>(10);
    }
    if (&entries == m_equipment.get())
        return;
    m_equipment->clear();
    m_equipment->insert(m_equipment->end(), entries.begin(), entries.end());
}

void SerializablePlayerData::Serialize(platform::BinaryWriter& writer) const {
    // The narrow forms hold whole numbers 0..65534 and 0..65534; anything
    // else, a non-number included, goes wide.
    const bool wideExperience = !(m_experience >= 0.0f && m_experience <= 65534.0f);
    const bool wideCraftedCount = m_craftedItemCount < 0 || m_craftedItemCount >= 65535;
    const bool hasSkin = HasSkin();
    const bool skinIsBig = SkinIsBig();
    const bool safeEmpty = SerializationExt::IsEmpty(m_safeInventory.get());

    uint8_t flags = 0;
    if (m_isMale)
        flags |= kMaleBit;
    if (m_builtInitialCity)
        flags |= kBuiltInitialCityBit;
    if (wideExperience)
        flags |= kWideExperienceBit;
    if (wideCraftedCount)
        flags |= kWideCraftedCountBit;
    if (hasSkin)
        flags |= kHasSkinBit;
    if (skinIsBig)
        flags |= kSkinIsBigBit;
    if (safeEmpty)
        flags |= kSafeEmptyBit;
    if (m_ftueCompleted)
        flags |= kFtueCompletedBit;
    writer.Write(flags);
    writer.Write(static_cast<uint8_t>(m_isPaymentUser ? kPaymentUserBit : 0));

    if (m_playerName.has_value())
        writer.Write(std::string_view(*m_playerName));
    else
        writer.Write(std::string_view(VantorLocalization::Get(DEFAULT_NAME_KEY)));
    writer.Write(static_cast<uint8_t>(std::clamp(m_level, 0, 255)));
    if (wideExperience)
        writer.Write(m_experience);
    else
        writer.Write(static_cast<uint16_t>(m_experience));
    if (wideCraftedCount)
        writer.Write(static_cast<int32_t>(m_craftedItemCount));
    else
        writer.Write(static_cast<uint16_t>(m_craftedItemCount));

    SerializationExt::WriteEquipment(writer, m_equipment.get());
    const ItemList noItems;
    SerializationExt::WriteInventory(writer, m_bag != nullptr ? m_bag.get() : &noItems);
    SerializationExt::WriteGlobalInventory(writer, m_globalInventory.get());
    if (!safeEmpty)
        SerializationExt::WriteInventory(writer, m_safeInventory.get());

    WriteRecipes(writer);
    const size_t skillCount = WrittenCount(m_skills.size(), "skills");
    writer.Write(static_cast<uint8_t>(skillCount));
    for (size_t i = 0; i < skillCount; ++i)
        writer.Write(static_cast<uint8_t>(m_skills[i]));
    if (hasSkin)
        WriteSkin(writer, skinIsBig);
    writer.Write(m_healthNormalized);
    SerializationExt::Write(writer, m_tasksData);
}

void SerializablePlayerData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                         int applicationSaveGameVersion) {
    m_skills.clear();
    const uint8_t flags = reader.ReadByte();
    m_isMale = (flags & kMaleBit) != 0;
    m_builtInitialCity = (flags & kBuiltInitialCityBit) != 0;
    m_ftueCompleted = (flags & kFtueCompletedBit) != 0;
    if (saveGameVersion >= SaveFormat::PAYMENT_USER_VERSION)
        m_isPaymentUser = (reader.ReadByte() & kPaymentUserBit) != 0;

    m_playerName = reader.ReadString();
    m_level = reader.ReadByte();
    if ((flags & kWideExperienceBit) != 0)
        m_experience = reader.ReadSingle();
    else
        m_experience = reader.ReadUInt16();
    if ((flags & kWideCraftedCountBit) != 0)
        m_craftedItemCount = reader.ReadInt32();
    else
        m_craftedItemCount = reader.ReadUInt16();

    m_equipment =
        SerializationExt::ReadEquipment(reader, saveGameVersion, applicationSaveGameVersion);
    m_bag = SerializationExt::ReadInventory(reader, saveGameVersion, applicationSaveGameVersion);
    m_globalInventory =
        SerializationExt::ReadGlobalInventory(reader, saveGameVersion, applicationSaveGameVersion);
    if ((flags & kSafeEmptyBit) == 0)
        m_safeInventory =
            SerializationExt::ReadInventory(reader, saveGameVersion, applicationSaveGameVersion);

    ReadRecipes(reader);
    const uint8_t skillCount = reader.ReadByte();
    for (uint8_t i = 0; i < skillCount && reader.Ok(); ++i)
        m_skills.push_back(static_cast<SkillType>(reader.ReadByte()));
    if ((flags & kHasSkinBit) != 0)
        ReadSkin(reader, (flags & kSkinIsBigBit) != 0);
    if (saveGameVersion >= SaveFormat::PLAYER_HEALTH_VERSION)
        m_healthNormalized = reader.ReadSingle();
    if (saveGameVersion >= SaveFormat::PLAYER_TASKS_VERSION)
        m_tasksData = SerializationExt::ReadList<ISerialize>(reader, saveGameVersion,
                                                             applicationSaveGameVersion);
}

void SerializablePlayerData::WriteRecipes(platform::BinaryWriter& writer) const {
    WriteIds(writer, m_learnedRecipes, "learned recipes");
    WriteIds(writer, m_seenRecipes, "seen recipes");
}

void SerializablePlayerData::ReadRecipes(platform::BinaryReader& reader) {
    m_learnedRecipes.clear();
    m_seenRecipes.clear();
    ReadIds(reader, m_learnedRecipes);
    ReadIds(reader, m_seenRecipes);
}

void SerializablePlayerData::WriteSkin(platform::BinaryWriter& writer, bool skinIsBig) const {
    if (skinIsBig) {
        writer.Write(static_cast<uint8_t>(m_skinColorIndex));
        writer.Write(static_cast<uint8_t>(m_hairColorIndex));
        writer.Write(static_cast<uint8_t>(m_hairIndex));
        writer.Write(static_cast<uint8_t>(m_beardIndex));
        return;
    }
    writer.Write(Nibbles(m_skinColorIndex, m_hairColorIndex));
    writer.Write(Nibbles(m_hairIndex, m_beardIndex));
}

void SerializablePlayerData::ReadSkin(platform::BinaryReader& reader, bool skinIsBig) {
    if (skinIsBig) {
        m_skinColorIndex = reader.ReadByte();
        m_hairColorIndex = reader.ReadByte();
        m_hairIndex = reader.ReadByte();
        m_beardIndex = reader.ReadByte();
        return;
    }
    const uint8_t colors = reader.ReadByte();
    const uint8_t hair = reader.ReadByte();
    m_skinColorIndex = colors >> 4;
    m_hairColorIndex = colors & 0x0F;
    m_hairIndex = hair >> 4;
    m_beardIndex = hair & 0x0F;
}

}  // namespace game
