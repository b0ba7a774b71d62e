#include "save/SerializableActorData.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/math/Truncation.h"
#include "items/inventory/InventorySerialization.h"
#include "items/tasks/TimeManager.h"
#include "platform/log/Debug.h"
#include "save/SaveGameManager.h"
#include "save/SerializationExt.h"

namespace game {

namespace {

ItemListPtr ReadBodyInventory(platform::BinaryReader& reader, int saveGameVersion,
                              int applicationSaveGameVersion, std::string_view which) {
    ItemListPtr items =
        SerializationExt::ReadItemList(reader, saveGameVersion, applicationSaveGameVersion);
    if (!reader.Ok()) {
        platform::Debug::LogError("[ERROR] Can't deserialize inventory " + std::string(which));
        return nullptr;
    }
    return items;
}

}  // namespace

void VitalStateData::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(static_cast<uint8_t>(m_vitalStateTypes));
    writer.Write(m_value);
}

void VitalStateData::Deserialize(platform::BinaryReader& reader, int /*saveGameVersion*/,
                                 int /*applicationSaveGameVersion*/) {
    m_vitalStateTypes = static_cast<VitalStateTypes>(reader.ReadByte());
    m_value = reader.ReadSingle();
}

VitalStatesData::VitalStatesData()
    : m_vitalStateData(std::make_shared<std::vector<game::VitalStateData>>()) {
    m_vitalStateData->reserve(CAPACITY);
}

VitalStatesData::VitalStatesData(const VitalStatesData& other)
    : m_vitalStateData(
          std::make_shared<std::vector<game::VitalStateData>>(*other.m_vitalStateData)) {}

VitalStatesData& VitalStatesData::operator=(const VitalStatesData& other) {
    if (m_vitalStateData != other.m_vitalStateData)
        *m_vitalStateData = *other.m_vitalStateData;
    return *this;
}

bool VitalStatesData::TryGetVitalStateData(VitalStateTypes type,
                                           game::VitalStateData& record) const {
    for (const game::VitalStateData& entry : *m_vitalStateData) {
        if (entry.VitalStateType() == type) {
            record = entry;
            return true;
        }
    }
    return false;
}

void VitalStatesData::AddVitalStateData(const game::VitalStateData& record) {
    game::VitalStateData existing;
    if (TryGetVitalStateData(record.VitalStateType(), existing)) {
        platform::Debug::LogError("[ERROR] VitalState data already exist into list.");
        return;
    }
    m_vitalStateData->push_back(record);
}

void VitalStatesData::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(static_cast<int32_t>(m_vitalStateData->size()));
    for (const game::VitalStateData& state : *m_vitalStateData)
        state.Serialize(writer);
}

void VitalStatesData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                  int applicationSaveGameVersion) {
    m_vitalStateData->clear();
    const int32_t count = reader.ReadInt32();
    constexpr size_t kEntryBytes = 5;
    if (!reader.Ok())
        return;
    // A count of 0 or less leaves the list empty; a count past the bytes left
    // is a broken section, refused before anything is allocated.
    if (count <= 0)
        return;
    if (static_cast<size_t>(count) > reader.Remaining() / kEntryBytes) {
        SerializationExt::FailRead(reader, "a vital state count the bytes cannot hold");
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        VitalStateData state;
        state.Deserialize(reader, saveGameVersion, applicationSaveGameVersion);
        m_vitalStateData->push_back(state);
    }
}

PlayerDeadBodyData::PlayerDeadBodyData()
    : m_equipment(std::make_shared<ItemList>()), m_recoveryItems(std::make_shared<ItemList>()) {}

namespace {

// A list of new records with the same values, nested lists included.
ItemListPtr DeepCopy(const ItemListPtr& source) {
    if (source == nullptr)
        return nullptr;
    auto copy = std::make_shared<ItemList>();
    copy->reserve(source->size());
    for (const auto& record : *source) {
        if (record == nullptr) {
            copy->push_back(nullptr);
            continue;
        }
        auto entry = std::make_shared<SerializableItemData>(*record);
        entry->SetItems(DeepCopy(record->Items()));
        copy->push_back(std::move(entry));
    }
    return copy;
}

}  // namespace

void PlayerDeadBodyData::Override(const PlayerDeadBodyData& other) {
    if (&other == this)
        return;
    // A record without recovery items holds no body, whatever else it says.
    if (!other.ThereIsDeadBody()) {
        ClearDeadBody();
        return;
    }
    m_missionId = other.m_missionId;
    m_equipment = DeepCopy(other.m_equipment);
    m_recoveryItems = DeepCopy(other.m_recoveryItems);
    m_position = other.m_position;
}

bool PlayerDeadBodyData::ThereIsDeadBody() const {
    return m_recoveryItems != nullptr && !SerializationExt::IsEmpty(m_recoveryItems.get());
}

bool PlayerDeadBodyData::ThereIsDeadBodyInMission(std::string_view missionId) const {
    if (!ThereIsDeadBody() || m_missionId.size() != missionId.size())
        return false;
    return std::equal(m_missionId.begin(), m_missionId.end(), missionId.begin(),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

bool PlayerDeadBodyData::ShouldBeRecoveredInCity() const {
    return m_missionId == CITY_MISSION_ID && ThereIsDeadBody();
}

void PlayerDeadBodyData::ClearDeadBody() {
    m_missionId.clear();
    m_equipment = std::make_shared<ItemList>();
    m_recoveryItems = std::make_shared<ItemList>();
    m_position = platform::Vector3();
}

void PlayerDeadBodyData::GenerateFromPlayer(const Inventory* equipment, const Inventory* bag,
                                            const platform::Vector3& position,
                                            std::string missionId) {
    m_missionId = std::move(missionId);
    ItemListPtr worn;
    InventoryToData(equipment, worn);
    m_equipment = worn != nullptr ? worn : std::make_shared<ItemList>();
    ItemListPtr carried;
    InventoryToData(bag, carried);
    // The recovery items are records of their own: taking one from the body
    // must not change the equipment copy that dresses it.
    m_recoveryItems = std::make_shared<ItemList>();
    for (const ItemListPtr& source : {DeepCopy(m_equipment), DeepCopy(carried)}) {
        if (source == nullptr)
            continue;
        for (const auto& record : *source) {
            if (record != nullptr && record->Quantity() > 0)
                m_recoveryItems->push_back(record);
        }
    }
    m_position = position;
}

void PlayerDeadBodyData::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(std::string_view(m_missionId));
    writer.Write(TruncatedLow16(m_position.x));
    writer.Write(m_position.y);
    writer.Write(TruncatedLow16(m_position.z));
    SerializationExt::Write(writer, m_equipment.get());
    SerializationExt::Write(writer, m_recoveryItems.get());
}

void PlayerDeadBodyData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                     int applicationSaveGameVersion) {
    m_missionId = reader.ReadString();
    m_position.x = reader.ReadInt16();
    m_position.y = reader.ReadSingle();
    m_position.z = reader.ReadInt16();
    m_equipment =
        ReadBodyInventory(reader, saveGameVersion, applicationSaveGameVersion, "equipment");
    m_recoveryItems =
        ReadBodyInventory(reader, saveGameVersion, applicationSaveGameVersion, "recovery");
}

void PlayerExtraData::SetStartAliveDateTicks(int64_t ticks) {
    m_startAliveDateTicks = ticks;
    platform::Debug::Log("actualizamos start alive: " + std::to_string(ticks));
}

void PlayerExtraData::UpdateExtraData() {
    const TimeManager* time = TimeManager::Instance();
    if (m_startAliveDateTicks != -1 || time == nullptr)
        return;
    SetStartAliveDateTicks(time->GetServerTime().Ticks());
    if (SaveGameManager* saves = SaveGameManager::Instance())
        saves->SaveGame(true, false, false, false);
}

void PlayerExtraData::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(m_startAliveDateTicks);
}

void PlayerExtraData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                  int /*applicationSaveGameVersion*/) {
    if (saveGameVersion < START_ALIVE_VERSION)
        return;
    SetStartAliveDateTicks(reader.ReadInt64());
}

}  // namespace game
