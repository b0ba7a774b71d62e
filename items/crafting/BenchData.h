// A bench as a serializable record: its id, the technology it makes, the kind
// of task it runs and its products. City benches live in the city record
// instead; this record is kept for stored bench data.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "items/definitions/ItemEnums.h"
#include "items/inventory/Inventory.h"
#include "items/tasks/TaskData.h"

namespace game {

class BenchData {
public:
    BenchData(std::string uniqueId, TechnologyTypes technologyType, TaskTypes taskType,
              std::unique_ptr<game::Inventory> inventory)
        : m_uniqueId(std::move(uniqueId)),
          m_technologyType(technologyType),
          m_taskType(taskType),
          m_inventory(std::move(inventory)) {}

    const std::string& UniqueId() const { return m_uniqueId; }
    TechnologyTypes TechnologyType() const { return m_technologyType; }
    TaskTypes TaskType() const { return m_taskType; }
    // Null when it was made without one.
    game::Inventory* Inventory() const { return m_inventory.get(); }

private:
    std::string m_uniqueId;
    TechnologyTypes m_technologyType = TechnologyTypes::None;
    TaskTypes m_taskType = TaskTypes::None;
    std::unique_ptr<game::Inventory> m_inventory;
};

}  // namespace game
