// The save form of one item placed in the city: an item record with the
// building extras (its timed tasks, the contents of its anchor places, its
// door and whether it is destroyed) behind one more flag byte.
#pragma once

#include <string>
#include <utility>

#include "save/ISerialize.h"
#include "save/SerializableItemData.h"

namespace game {

class SerializableCityItemData;
using CityItemList = RecordList<SerializableCityItemData>;
using CityItemListPtr = RecordListPtr<SerializableCityItemData>;

class SerializableCityItemData : public SerializableItemData {
public:
    static constexpr int FULL_DOOR_LIFE = 100;

    // Quantity 1, durability 1, no tasks, no anchors, no door.
    SerializableCityItemData() = default;
    SerializableCityItemData(ItemIds type, int quantity) : SerializableItemData(type, quantity) {}

    // The item record's Clear, then the task and anchor lists are emptied.
    void Clear() override;
    // The item record's bytes, then a flag byte and the extras it marks. The
    // task count takes one byte (a larger count is stored as 255; the task
    // list carries its own count). Door values are limited to 0..65535.
    void Serialize(platform::BinaryWriter& writer) const override;
    // Fields whose flag is clear keep their values.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

    // "Building: {type}, x: {grid x}, y: {grid y}, level: {quantity}"
    std::string ToString() const;

    // The task entries are records stored under their class code (tasks are
    // never item records); null when the building has no list.
    const RecordListPtr<ISerialize>& Tasks() const { return m_tasks; }
    void SetTasks(RecordListPtr<ISerialize> tasks) { m_tasks = std::move(tasks); }
    int BuildingTaskCount() const { return m_buildingTaskCount; }
    void SetBuildingTaskCount(int count) { m_buildingTaskCount = count; }
    // Not saved.
    bool InConstruction() const { return m_inConstruction; }
    void SetInConstruction(bool inConstruction) { m_inConstruction = inConstruction; }
    // One record per anchor place; written only when one holds something.
    const ItemListPtr& Anchors() const { return m_anchors; }
    void SetAnchors(ItemListPtr anchors) { m_anchors = std::move(anchors); }
    // 0 for no door.
    int BuildingDoorId() const { return m_buildingDoorId; }
    void SetBuildingDoorId(int doorId) { m_buildingDoorId = doorId; }
    int BuildingDoorLife() const { return m_buildingDoorLife; }
    void SetBuildingDoorLife(int life) { m_buildingDoorLife = life; }
    bool isDestroyed() const { return m_isDestroyed; }
    void SetIsDestroyed(bool destroyed) { m_isDestroyed = destroyed; }

private:
    RecordListPtr<ISerialize> m_tasks;
    int m_buildingTaskCount = 0;
    bool m_inConstruction = false;
    ItemListPtr m_anchors;
    int m_buildingDoorId = 0;
    int m_buildingDoorLife = 0;
    bool m_isDestroyed = false;
};

}  // namespace game
