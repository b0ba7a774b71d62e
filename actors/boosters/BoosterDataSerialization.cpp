// The save bytes of a booster, apart from its JSON form.
#include "actors/boosters/BoosterData.h"
#include "items/definitions/ItemDatabase.h"

namespace game {

void BoosterData::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(static_cast<uint8_t>(m_boosterType));
    writer.Write(m_totalBoosterValue);
    writer.Write(m_effectDuration);
    writer.Write(m_runInBackground);
    if (m_runInBackground)
        writer.Write(static_cast<int64_t>(m_endDate.Ticks()));
    else
        writer.Write(m_remainingTime);
}

void BoosterData::Deserialize(platform::BinaryReader& reader, int /*saveGameVersion*/,
                              int /*applicationSaveGameVersion*/) {
    m_boosterType = static_cast<BoosterTypes>(reader.ReadByte());
    m_totalBoosterValue = reader.ReadSingle();
    m_effectDuration = reader.ReadSingle();
    m_runInBackground = reader.ReadBoolean();
    if (m_runInBackground)
        m_endDate = platform::DateTime(reader.ReadInt64());
    else
        m_remainingTime = reader.ReadSingle();
    m_hasFinished = false;
    const ItemDatabase* database = ItemDatabase::Instance();
    RestoreLogic(database != nullptr ? database->GetBoosterSO(m_boosterType) : nullptr);
}

}  // namespace game
