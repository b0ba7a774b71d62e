#include "needs/BaseGatherSource.h"

#include <string>

#include "items/definitions/ItemDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(BaseGatherSource);

void BaseGatherSource::Deserialize(platform::JsonReader& reader) {
    std::string item;
    if (reader.Optional("m_gatherResultItem", item) && !item.empty()) {
        ItemDatabase* database = ItemDatabase::Instance();
        m_gatherResultItem = database != nullptr ? database->GetItem(item) : nullptr;
        if (m_gatherResultItem == nullptr)
            platform::Debug::LogError("[ERROR] Gather item " + item + " not found in ItemDatabase");
    }
    reader.Optional("m_quantity", m_quantity);
    reader.Optional("m_consumed", m_consumed);
}

}  // namespace game
