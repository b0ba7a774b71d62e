#include "save/SerializableSurvivorData.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "save/GameStateToGameDataConverter.h"
#include "save/SerializationExt.h"

namespace game {

REGISTER_SERIALIZABLE(SerializableSurvivorData);

namespace {

constexpr uint8_t kNotEmpty = 0x40;
constexpr uint8_t kFemale = 0x20;
constexpr uint8_t kActive = 0x10;
constexpr uint8_t kNameByIndex = 0x08;
constexpr uint8_t kKillStats = 0x04;
constexpr uint8_t kBigStats = 0x02;
constexpr uint8_t kBigSkin = 0x01;

constexpr int kMaxAttributeBit = 7;
constexpr size_t kMaxIndexedNames = 255;

std::shared_ptr<const SurvivorNameTables>& Tables() {
    static std::shared_ptr<const SurvivorNameTables> tables;
    return tables;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool FindName(const std::vector<std::string>& table, std::string_view name, uint8_t& index) {
    const size_t end = std::min(table.size(), kMaxIndexedNames);
    for (size_t i = 0; i < end; ++i) {
        if (EqualsIgnoringCase(table[i], name)) {
            index = static_cast<uint8_t>(i);
            return true;
        }
    }
    return false;
}

// The first `count` characters of UTF-8 text; a character is never cut.
std::string_view FirstCharacters(std::string_view text, size_t count) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation && characters++ == count)
            return text.substr(0, i);
    }
    return text;
}

uint8_t ClampToByte(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

uint16_t ClampToUInt16(int value) {
    return static_cast<uint16_t>(std::clamp(value, 0, 65535));
}

}  // namespace

SerializableSurvivorData::SerializableSurvivorData(const CitySurvivorData& survivor)
    : m_isFemale(survivor.IsFemale()),
      m_isActive(survivor.Active()),
      m_name(survivor.Name()),
      m_uniqueId(survivor.UniqueID()),
      m_profession(survivor.ProfessionType()),
      m_type(survivor.CitySurvivorItemID()),
      m_rarity(survivor.Rarity()),
      m_thumbnailIndex(survivor.ThumbnailIndex()),
      m_shortSeed(survivor.ShortSeed()),
      m_attributes(survivor.AttributePointsList().empty()
                       ? nullptr
                       : std::make_shared<AttributeList>(survivor.AttributePointsList())),
      m_stats(std::make_shared<CitySurvivorStatsData>(survivor.CitySurvivorStatsData())),
      m_skin(survivor.SkinConfigData()) {
    GameStateToGameDataConverter::InventoryToData(survivor.Inventory(), m_inventory);
}

void SerializableSurvivorData::SetNameTables(std::shared_ptr<const SurvivorNameTables> tables) {
    Tables() = std::move(tables);
}

const SurvivorNameTables* SerializableSurvivorData::NameTables() {
    return Tables().get();
}

bool SerializableSurvivorData::ConvertNameToBytes(std::string_view name, bool isFemale,
                                                  uint8_t& first, uint8_t& last) {
    first = NO_NAME_INDEX;
    last = NO_NAME_INDEX;
    const SurvivorNameTables* tables = NameTables();
    if (tables == nullptr || name.empty())
        return false;
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t space = name.find(' ', start);
        parts.push_back(name.substr(start, space - start));
        if (space == std::string_view::npos)
            break;
        start = space + 1;
    }
    if (parts.size() > 2)
        return false;
    const bool firstFound =
        FindName(isFemale ? tables->m_femaleNames : tables->m_maleNames, parts[0], first);
    if (parts.size() < 2 || parts[1].empty())
        return firstFound;
    const bool lastFound = FindName(tables->m_lastNames, parts[1], last);
    return firstFound && lastFound;
}

void SerializableSurvivorData::WriteByteName(platform::BinaryWriter& writer, uint8_t first,
                                             uint8_t last) {
    writer.Write(first);
    writer.Write(last);
}

std::string SerializableSurvivorData::ReadByteName(platform::BinaryReader& reader, bool isByteName,
                                                   bool isFemale) {
    if (!isByteName)
        return reader.ReadString();
    const uint8_t first = reader.ReadByte();
    const uint8_t last = reader.ReadByte();
    const SurvivorNameTables* tables = NameTables();
    if (tables == nullptr || !reader.Ok())
        return {};
    const std::vector<std::string>& firstNames =
        isFemale ? tables->m_femaleNames : tables->m_maleNames;
    std::string name;
    if (first != NO_NAME_INDEX && first < firstNames.size())
        name = firstNames[first];
    if (last != NO_NAME_INDEX && last < tables->m_lastNames.size()) {
        name += ' ';
        name += tables->m_lastNames[last];
    }
    return name;
}

void SerializableSurvivorData::WriteAttributes(platform::BinaryWriter& writer,
                                               const AttributeList* attributes) {
    std::array<int, kMaxAttributeBit + 1> points{};
    uint8_t mask = 0;
    if (attributes != nullptr) {
        for (const AttributePoints& attribute : *attributes) {
            const int type = static_cast<int>(attribute.CitySurvivorAttributeType());
            if (attribute.Points() <= 0 || type < 0 || type > kMaxAttributeBit)
                continue;
            mask |= static_cast<uint8_t>(1u << type);
            points[type] = std::min(points[type] + attribute.Points(), 255);
        }
    }
    writer.Write(mask);
    for (int type = kMaxAttributeBit; type >= 0; --type) {
        if ((mask & (1u << type)) != 0)
            writer.Write(static_cast<uint8_t>(points[type]));
    }
}

std::shared_ptr<AttributeList> SerializableSurvivorData::ReadAttributes(
    platform::BinaryReader& reader) {
    const uint8_t mask = reader.ReadByte();
    if (mask == 0 || !reader.Ok())
        return nullptr;
    auto attributes = std::make_shared<AttributeList>();
    for (int type = kMaxAttributeBit; type >= 0; --type) {
        if ((mask & (1u << type)) != 0)
            attributes->push_back({static_cast<CitySurvivorAttributeTypes>(type),
                                   static_cast<int>(reader.ReadByte())});
    }
    return attributes;
}

bool SerializableSurvivorData::HasKillStats(const CitySurvivorStatsData& stats) {
    return stats.KilledHumans() > 0 || stats.KilledZombies() > 0;
}

bool SerializableSurvivorData::IsBigStats(const CitySurvivorStatsData& stats) {
    return stats.KilledHumans() > 255 || stats.KilledZombies() > 255 || stats.DaysInShelter() > 255;
}

void SerializableSurvivorData::WriteStats(platform::BinaryWriter& writer,
                                          const CitySurvivorStatsData& stats) {
    writer.Write(static_cast<uint8_t>(stats.SurvivorLanguageType()));
    const bool big = IsBigStats(stats);
    if (HasKillStats(stats)) {
        for (int value : {stats.KilledHumans(), stats.KilledZombies(), stats.DaysInShelter()}) {
            if (big)
                writer.Write(ClampToUInt16(value));
            else
                writer.Write(ClampToByte(value));
        }
    } else if (big) {
        writer.Write(ClampToUInt16(stats.DaysInShelter()));
    } else {
        writer.Write(ClampToByte(stats.DaysInShelter()));
    }
}

std::shared_ptr<CitySurvivorStatsData> SerializableSurvivorData::ReadStats(
    platform::BinaryReader& reader, bool hasKillStats, bool isBig) {
    auto stats = std::make_shared<CitySurvivorStatsData>();
    stats->SetSurvivorLanguageType(static_cast<SurvivorLanguageTypes>(reader.ReadByte()));
    auto read = [&]() -> int { return isBig ? reader.ReadUInt16() : reader.ReadByte(); };
    if (hasKillStats) {
        stats->SetKilledHumans(read());
        stats->SetKilledZombies(read());
    }
    stats->SetDaysInShelter(read());
    return stats;
}

bool SerializableSurvivorData::IsBig(const SkinConfigData& skin) {
    for (int index : {skin.IndexVisualPreset(), skin.IndexClothing(), skin.IndexSkin(),
                      skin.IndexHairBear(), skin.IndexBlendShape(), skin.ScaleIndex()}) {
        if (index < 0 || index > 15)
            return true;
    }
    return false;
}

void SerializableSurvivorData::WriteSkin(platform::BinaryWriter& writer,
                                         const SkinConfigData& skin) {
    if (IsBig(skin)) {
        for (int index : {skin.IndexClothing(), skin.IndexSkin(), skin.IndexBlendShape(),
                          skin.IndexHairBear(), skin.IndexVisualPreset(), skin.ScaleIndex()})
            writer.Write(ClampToByte(index));
        return;
    }
    auto pack = [](int high, int low) { return static_cast<uint8_t>(high * 16 + low); };
    writer.Write(pack(skin.IndexClothing(), skin.IndexSkin()));
    writer.Write(pack(skin.IndexBlendShape(), skin.IndexHairBear()));
    writer.Write(pack(skin.IndexVisualPreset(), skin.ScaleIndex()));
}

SkinConfigData SerializableSurvivorData::ReadSkin(platform::BinaryReader& reader, bool isBig) {
    SkinConfigData skin;
    if (isBig) {
        skin.SetIndexClothing(reader.ReadByte());
        skin.SetIndexSkin(reader.ReadByte());
        skin.SetIndexBlendShape(reader.ReadByte());
        skin.SetIndexHairBear(reader.ReadByte());
        skin.SetIndexVisualPreset(reader.ReadByte());
        skin.SetScaleIndex(reader.ReadByte());
        return skin;
    }
    uint8_t b = reader.ReadByte();
    skin.SetIndexClothing(b >> 4);
    skin.SetIndexSkin(b & 0x0F);
    b = reader.ReadByte();
    skin.SetIndexBlendShape(b >> 4);
    skin.SetIndexHairBear(b & 0x0F);
    b = reader.ReadByte();
    skin.SetIndexVisualPreset(b >> 4);
    skin.SetScaleIndex(b & 0x0F);
    return skin;
}

void SerializableSurvivorData::Serialize(platform::BinaryWriter& writer) const {
    const CitySurvivorStatsData noStats;
    const CitySurvivorStatsData& stats = m_stats != nullptr ? *m_stats : noStats;
    uint8_t first = NO_NAME_INDEX;
    uint8_t last = NO_NAME_INDEX;
    const bool nameByIndex = ConvertNameToBytes(m_name, m_isFemale, first, last);

    uint8_t flags = 0;
    if (m_isFemale)
        flags |= kFemale;
    if (m_isActive)
        flags |= kActive;
    if (nameByIndex)
        flags |= kNameByIndex;
    if (HasKillStats(stats))
        flags |= kKillStats;
    if (IsBigStats(stats))
        flags |= kBigStats;
    if (IsBig(m_skin))
        flags |= kBigSkin;
    // A flag byte of 0 would read as an empty entry of the survivor list.
    if (flags == 0)
        flags = kNotEmpty;
    writer.Write(flags);

    uint8_t slots = 0;
    if (m_inventory != nullptr) {
        for (size_t i = 0; i < m_inventory->size() && i < EQUIPMENT_SLOTS; ++i) {
            const auto& slot = (*m_inventory)[i];
            if (slot != nullptr && slot->Quantity() > 0)
                slots |= static_cast<uint8_t>(1u << i);
        }
    }
    writer.Write(slots);

    if (nameByIndex)
        WriteByteName(writer, first, last);
    else
        writer.Write(FirstCharacters(m_name, MAX_NAME_LENGTH));
    writer.Write(static_cast<uint8_t>((static_cast<int>(m_type) - TYPE_OFFSET) * 16 +
                                      static_cast<int>(m_rarity) % 16));
    writer.Write(static_cast<uint8_t>(m_profession));
    writer.Write(m_thumbnailIndex >= 0 && m_thumbnailIndex < NO_THUMBNAIL_BYTE
                     ? static_cast<uint8_t>(m_thumbnailIndex)
                     : NO_THUMBNAIL_BYTE);
    writer.Write(static_cast<uint16_t>(m_shortSeed));
    WriteAttributes(writer, m_attributes.get());
    WriteStats(writer, stats);
    WriteSkin(writer, m_skin);
    for (size_t i = 0; i < EQUIPMENT_SLOTS; ++i) {
        if ((slots & (1u << i)) != 0)
            SerializationExt::Write(writer, (*m_inventory)[i]);
    }
    writer.Write(static_cast<int32_t>(m_uniqueId.size()));
    writer.Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(m_uniqueId.data()),
                                          m_uniqueId.size()));
}

void SerializableSurvivorData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                           int applicationSaveGameVersion) {
    const uint8_t flags = reader.ReadByte();
    m_isFemale = (flags & kFemale) != 0;
    m_isActive = (flags & kActive) != 0;
    const uint8_t slots = reader.ReadByte();
    m_name = ReadByteName(reader, (flags & kNameByIndex) != 0, m_isFemale);
    const uint8_t typeAndRarity = reader.ReadByte();
    m_type = static_cast<ItemIds>((typeAndRarity >> 4) + TYPE_OFFSET);
    m_rarity = static_cast<game::Rarity>(typeAndRarity & 0x0F);
    m_profession = static_cast<CitySurvivorProfessionTypes>(reader.ReadByte());
    const uint8_t thumbnail = reader.ReadByte();
    m_thumbnailIndex = thumbnail == NO_THUMBNAIL_BYTE ? -1 : thumbnail;
    m_shortSeed = reader.ReadUInt16();
    m_attributes = ReadAttributes(reader);
    m_stats = ReadStats(reader, (flags & kKillStats) != 0, (flags & kBigStats) != 0);
    m_skin = ReadSkin(reader, (flags & kBigSkin) != 0);
    m_inventory = std::make_shared<ItemList>();
    m_inventory->reserve(EQUIPMENT_SLOTS);
    for (size_t i = 0; i < EQUIPMENT_SLOTS; ++i)
        m_inventory->push_back(std::make_shared<SerializableItemData>());
    for (size_t i = 0; i < EQUIPMENT_SLOTS && reader.Ok(); ++i) {
        if ((slots & (1u << i)) == 0)
            continue;
        auto item = SerializationExt::ReadItem(reader, saveGameVersion, applicationSaveGameVersion);
        if (item != nullptr)
            (*m_inventory)[i] = std::move(item);
    }
    const int32_t idLength = reader.ReadInt32();
    if (!reader.Ok())
        return;
    if (idLength < 0 || static_cast<size_t>(idLength) > reader.Remaining()) {
        SerializationExt::FailRead(reader, "a unique id longer than the bytes left");
        return;
    }
    const std::vector<uint8_t> id = reader.ReadBytes(static_cast<size_t>(idLength));
    m_uniqueId.assign(id.begin(), id.end());
}

}  // namespace game
