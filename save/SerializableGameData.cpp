#include "save/SerializableGameData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "flow/GameVersion.h"
#include "items/loot/LootTableSO.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/time/Clock.h"
#include "save/SerializableLootData.h"
#include "save/SerializationExt.h"

namespace game {

namespace {

constexpr size_t kMaxByteCount = 255;
constexpr size_t kMaxOneTimeEvents = 65535;
constexpr int kMinScrambleOffset = 1;
constexpr int kMaxScrambleOffset = 14;
constexpr int kMinPaddingWords = 4;
constexpr int kMaxPaddingWords = 6;

void PutLE(std::vector<uint8_t>& block, size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        block[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

uint8_t WeightToByte(float weight) {
    if (!(weight > 0.0f))  // also a weight that is not a number
        return 0;
    const float scaled = std::min(weight, 1.0f) * 255.0f;
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<uint8_t>(std::nearbyint(scaled));
}

}  // namespace

const std::array<uint8_t, 16> SerializableGameData::m_noise = {
    0x5A, 0xC3, 0x17, 0x8E, 0x61, 0xF4, 0x2B, 0x9D, 0x36, 0xE8, 0x4F, 0xB1, 0x72, 0x0D, 0xA6, 0xD9,
};

SerializableGameData::SerializableGameData() : m_lastSaveGameDate(platform::Clock::Now()) {}

// ---- Writing ----

std::vector<uint8_t> SerializableGameData::Serialize(bool useEncryption) {
    m_isEncrypted = useEncryption;
    // The header is written again once the length and checksum are known;
    // this first one only holds its place (and draws the offset, as ever).
    std::vector<uint8_t> header;
    Header(header, 0, 0);
    platform::BinaryWriter writer;
    writer.Reserve(std::max<size_t>(INITIAL_BUFFER_SIZE, m_lastBlockSize + m_lastBlockSize / 8));
    writer.Write(std::span<const uint8_t>(header));
    Serialize(writer);
    std::vector<uint8_t> block = writer.TakeData();
    m_lastBlockSize = block.size();
    return Finish(block);
}

void SerializableGameData::Header(std::vector<uint8_t>& block, int64_t dataLength,
                                  int32_t checksum) {
    if (m_isEncrypted) {
        m_offset = platform::Random::Range(kMinScrambleOffset, kMaxScrambleOffset + 1);
    } else {
        m_offset = 0;
    }
    if (block.size() < HEADER_SIZE)
        block.resize(HEADER_SIZE);
    PutLE(block, 0, static_cast<uint16_t>(VERSION), 2);
    block[2] = m_isEncrypted ? EncodeOffset(m_offset) : uint8_t{0};
    PutLE(block, 3, static_cast<uint32_t>(checksum), 4);
    PutLE(block, 7, static_cast<uint64_t>(dataLength), 8);
    block[15] = m_isHacked ? 1 : 0;
}

std::vector<uint8_t> SerializableGameData::Finish(std::vector<uint8_t>& block) {
    const int64_t dataLength = static_cast<int64_t>(block.size());
    const int32_t checksum = SerializationExt::CheckSum(
        block, block.size(), CHECK_SUM_BYTES_TO_SKIP, dataLength - CHECK_SUM_BYTES_TO_SKIP);
    Header(block, dataLength, checksum);
    if (m_isEncrypted) {
        platform::BinaryWriter writer(block);
        for (int count = platform::Random::Range(kMinPaddingWords, kMaxPaddingWords + 1); count > 0;
             --count)
            writer.Write(int32_t{platform::Random::Range(0, std::numeric_limits<int32_t>::max())});
    }
    std::vector<uint8_t> result = std::move(block);
    block.clear();
    if (m_isEncrypted)
        EncryptDecrypt(result, m_offset, ENCRYPTION_BYTES_TO_SKIP);
    return result;
}

void SerializableGameData::EncryptDecrypt(std::span<uint8_t> bytes, int offset, int bytesToSkip) {
    const size_t start = static_cast<size_t>(std::max(bytesToSkip, 0));
    if (start >= bytes.size())
        return;
    // The noise from the byte at `start` on, so that each byte takes the key
    // byte of its distance from `start`: a loop the compiler runs in vectors.
    const size_t first = static_cast<size_t>(((offset % 16) + 16) % 16);
    std::array<uint8_t, 16> key{};
    static_assert(key.size() == std::tuple_size_v<decltype(m_noise)>);
    for (size_t k = 0; k < key.size(); ++k)
        key[k] = m_noise[(first + k) % m_noise.size()];
    uint8_t* data = bytes.data() + start;
    const size_t count = bytes.size() - start;
    size_t i = 0;
    for (; i + key.size() <= count; i += key.size()) {
        for (size_t k = 0; k < key.size(); ++k)
            data[i + k] ^= key[k];
    }
    for (size_t k = 0; i < count; ++i, ++k)
        data[i] ^= key[k];
}

uint8_t SerializableGameData::EncodeOffset(int offset) {
    // High nibble the offset, low nibble its complement: never 0.
    const int reduced = ((offset % 16) + 16) % 16;
    return static_cast<uint8_t>((reduced << 4) | (~reduced & 0x0F));
}

int SerializableGameData::DecodeOffset(uint8_t marker) {
    return marker >> 4;
}

void SerializableGameData::Checkpoint(platform::BinaryWriter& writer, int64_t /*previousPosition*/,
                                      std::string_view name) {
    SerializationExt::Checkpoint(writer, name);
}

uint8_t SerializableGameData::BodyFlags() const {
    uint8_t flags = 0;
    if (m_playerDeadBodyData.ThereIsDeadBody())
        flags |= SaveFormat::DEAD_BODY_FLAG;
    if (m_userIdHash != 0)
        flags |= SaveFormat::USER_ID_HASH_FLAG;
    return flags;
}

void SerializableGameData::Serialize(platform::BinaryWriter& writer) const {
    const uint8_t flags = BodyFlags();
    for (const SaveSectionFormat& section : SaveFormat::SECTIONS) {
        if (!SaveFormat::IsInBlock(section, VERSION, flags))
            continue;
        switch (section.section) {
            case SaveSection::BodyFlags:
                writer.Write(flags);
                break;
            case SaveSection::SaveDate:
                SerializationExt::WriteLowPrecisionUtc(writer);
                break;
            case SaveSection::UserIdHash:
                writer.Write(m_userIdHash);
                break;
            case SaveSection::GameVersion:
                writer.Write(std::string_view(GameVersion::GetGameVersion()));
                break;
            case SaveSection::Player:
                m_serializablePlayer.Serialize(writer);
                break;
            case SaveSection::City:
                m_serializableCity.Serialize(writer);
                break;
            case SaveSection::LootTables: {
                LootTablesSaveRecord loot;
                LootTableSO::Serialize(loot);
                HardCoinLootTableSO::Serialize(loot);
                RecentRewardsData recentRewards;
                recentRewards.SetRecentRewards(loot.recentRewards);
                recentRewards.Serialize(writer);
                HardCoinCounterData hardCoins;
                hardCoins.SetHardCoinCounter(loot.hardCoinCounter);
                hardCoins.SetResetCounter(loot.resetCounter);
                hardCoins.Serialize(writer);
                break;
            }
            case SaveSection::Missions:
                m_userMissions.Serialize(writer);
                m_userMissionConnectionData.Serialize(writer);
                break;
            case SaveSection::RarityWeights:
                SerializeGameLootData(writer);
                break;
            case SaveSection::Survivors:
                SerializationExt::WriteFixed(writer, &m_survivors);
                break;
            case SaveSection::DeadBody:
                m_playerDeadBodyData.Serialize(writer);
                break;
            case SaveSection::UserUnlocks:
                m_userUnlockData.Serialize(writer);
                break;
            case SaveSection::StoreTransaction:
                m_storeTransactionInProgress.Serialize(writer);
                break;
            case SaveSection::Options:
                m_optionsData.Serialize(writer);
                break;
            case SaveSection::VitalStates:
                m_vitalStatesData.Serialize(writer);
                break;
            case SaveSection::Boosters:
                SerializeBoosterData(writer);
                break;
            case SaveSection::ExtraData:
                m_playerExtraData.Serialize(writer);
                break;
            case SaveSection::OneTimeEvents: {
                const size_t eventCount = std::min(m_oneTimeEvents.size(), kMaxOneTimeEvents);
                if (eventCount < m_oneTimeEvents.size())
                    platform::Debug::LogWarning(
                        platform::Format("Only the first {0} of {1} one-time events are saved",
                                         eventCount, m_oneTimeEvents.size()));
                writer.Write(static_cast<uint16_t>(eventCount));
                for (size_t i = 0; i < eventCount; ++i)
                    writer.Write(static_cast<uint16_t>(m_oneTimeEvents[i]));
                break;
            }
            case SaveSection::Quests:
                m_playerQuestData.Serialize(writer);
                break;
        }
        if (section.checkpoint)
            Checkpoint(writer, 0, section.name);
    }
}

void SerializableGameData::SerializeGameLootData(platform::BinaryWriter& writer) const {
    const size_t listCount = std::min(m_survivorRaritiesWeights.size(), kMaxByteCount);
    if (listCount < m_survivorRaritiesWeights.size())
        platform::Debug::LogWarning(
            platform::Format("Only the first {0} of {1} rarity weight lists are saved", listCount,
                             m_survivorRaritiesWeights.size()));
    writer.Write(static_cast<uint8_t>(listCount));
    for (size_t i = 0; i < listCount; ++i) {
        const std::vector<float>& weights = m_survivorRaritiesWeights[i];
        const size_t weightCount = std::min(weights.size(), kMaxByteCount);
        if (weightCount < weights.size())
            platform::Debug::LogWarning(
                platform::Format("Only the first {0} of {1} rarity weights of a list are saved",
                                 weightCount, weights.size()));
        writer.Write(static_cast<uint8_t>(weightCount));
        for (size_t w = 0; w < weightCount; ++w)
            writer.Write(WeightToByte(weights[w]));
    }
}

void SerializableGameData::SerializeBoosterData(platform::BinaryWriter& writer) const {
    // Null entries are not boosters: they are left out, and the count says
    // how many records follow.
    std::vector<const BoosterData*> boosters;
    for (const auto& booster : m_boostersData) {
        if (booster != nullptr && boosters.size() < kMaxByteCount)
            boosters.push_back(booster.get());
    }
    const size_t present =
        static_cast<size_t>(std::count_if(m_boostersData.begin(), m_boostersData.end(),
                                          [](const auto& booster) { return booster != nullptr; }));
    if (boosters.size() < present)
        platform::Debug::LogWarning(platform::Format("Only the first {0} of {1} boosters are saved",
                                                     boosters.size(), present));
    writer.Write(static_cast<uint8_t>(boosters.size()));
    for (const BoosterData* booster : boosters)
        booster->Serialize(writer);
}

// ---- Reading ----

SaveBlockVerdict SerializableGameData::Deserialize(std::span<uint8_t> bytes) {
    return ReadBlock(bytes, true);
}

bool SerializableGameData::HasFittingHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() < static_cast<size_t>(HEADER_SIZE))
        return false;
    std::array<uint8_t, HEADER_SIZE> header{};
    std::copy_n(bytes.begin(), header.size(), header.begin());
    const uint8_t marker = header[2];
    if (marker != 0) {
        const int offset = DecodeOffset(marker);
        if (EncodeOffset(offset) != marker)
            return false;
        EncryptDecrypt(header, offset, ENCRYPTION_BYTES_TO_SKIP);
    }
    uint64_t dataLength = 0;
    for (int i = 7; i >= 0; --i)
        dataLength = (dataLength << 8) | header[7 + i];
    return dataLength >= header.size() && dataLength <= bytes.size();
}

SaveBlockVerdict SerializableGameData::CheckBlock(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    SerializableGameData probe;
    SaveBlockVerdict verdict;
    {
        // The real read logs what it finds; the probe's lines would only
        // repeat them.
        platform::LogCapture quiet;
        verdict = probe.ReadBlock(copy, false);
    }
    if (verdict == SaveBlockVerdict::Readable && probe.HasErrors()) {
        verdict = SaveBlockVerdict::Damaged;
        probe.m_readError = "a section of the save block is damaged";
    } else if (verdict == SaveBlockVerdict::Readable && probe.m_checksumFailed) {
        verdict = SaveBlockVerdict::ChecksumFailed;
        probe.m_readError = "the save block fails its checksum";
    }
    if (verdict == SaveBlockVerdict::Refused)
        platform::Debug::LogError("[ERROR] " + probe.m_readError);
    else if (verdict != SaveBlockVerdict::Readable)
        platform::Debug::LogWarning("[Save Game] " + probe.m_readError);
    return verdict;
}

SaveBlockVerdict SerializableGameData::ReadBlock(std::span<uint8_t> bytes,
                                                 bool applyClassWideState) {
    m_checkpointFailed = false;
    m_checksumFailed = false;
    m_readError.clear();
    if (bytes.size() < HEADER_SIZE) {
        m_readError = platform::Format("The save block of {0} bytes is shorter than its header",
                                       bytes.size());
        return SaveBlockVerdict::Damaged;
    }
    platform::BinaryReader reader(bytes);
    const int version = reader.ReadUInt16();
    if (version > VERSION) {
        // Only a block with a header of this layout is a save of a newer
        // build; other bytes are damage, for which the backup stands in.
        std::array<uint8_t, HEADER_SIZE> header{};
        std::copy_n(bytes.begin(), HEADER_SIZE, header.begin());
        const uint8_t marker = header[2];
        const bool markerValid = marker == 0 || EncodeOffset(DecodeOffset(marker)) == marker;
        if (marker != 0)
            EncryptDecrypt(header, DecodeOffset(marker), ENCRYPTION_BYTES_TO_SKIP);
        uint64_t dataLength = 0;
        for (int i = 7; i >= 0; --i)
            dataLength = (dataLength << 8) | header[7 + static_cast<size_t>(i)];
        if (!markerValid || dataLength < HEADER_SIZE || dataLength > bytes.size()) {
            m_readError = platform::Format(
                "The {0} bytes are no save block: format version {1} with a header that does "
                "not fit",
                bytes.size(), version);
            return SaveBlockVerdict::Damaged;
        }
        m_readError = platform::Format(
            "The save block has format version {0}, newer than the version {1} this build "
            "reads: it is refused and left as it is",
            version, VERSION);
        if (applyClassWideState)
            platform::Debug::LogError("[ERROR] " + m_readError);
        return SaveBlockVerdict::Refused;
    }
    if (applyClassWideState)
        s_currentSaveGameVersion = version;

    const uint8_t marker = reader.ReadByte();
    m_isEncrypted = marker != 0;
    if (m_isEncrypted) {
        m_offset = DecodeOffset(marker);
        EncryptDecrypt(bytes, m_offset, ENCRYPTION_BYTES_TO_SKIP);
        // The array is now a plain block and says so: read or stored again,
        // it must not be unscrambled a second time.
        bytes[2] = 0;
    } else {
        m_offset = 0;
    }
    m_checkSum = reader.ReadInt32();
    m_dataLength = reader.ReadInt64();
    const bool headerHacked = reader.ReadBoolean();

    ReadBody(reader, version, VERSION, applyClassWideState);
    if (!reader.Ok()) {
        m_readError =
            platform::Format("The save block is cut short or malformed at byte {0} of {1}",
                             reader.Position(), bytes.size());
        return SaveBlockVerdict::Damaged;
    }

    // The length comes from the file: a crafted value near the lowest Int64
    // must not overflow the subtraction (any length below 1 sums up to the
    // reading position).
    const int64_t summedLength = m_dataLength < std::numeric_limits<int64_t>::min() / 2
                                     ? -1
                                     : m_dataLength - CHECK_SUM_BYTES_TO_SKIP;
    const int32_t checksum = SerializationExt::CheckSum(
        std::span<const uint8_t>(bytes), reader.Position(), CHECK_SUM_BYTES_TO_SKIP, summedLength);
    m_checksumFailed = checksum != m_checkSum;
    if (headerHacked) {
        m_isHacked = true;
        platform::Debug::Log("<color=orange>Game data marked as hacked</color>");
    } else if (checksum == m_checkSum) {
        m_isHacked = false;
    } else {
        // A block whose reading stopped at a failed checkpoint is damaged,
        // not edited.
        m_isHacked = !m_checkpointFailed;
        if (m_isHacked)
            platform::Debug::Log(
                "<color=orange>Check sum failed! Game data marked as hacked</color>");
    }
    return SaveBlockVerdict::Readable;
}

bool SerializableGameData::Checkpoint(platform::BinaryReader& reader, std::string_view name) {
    if (SerializationExt::Checkpoint(reader, name))
        return true;
    m_checkpointFailed = true;
    return false;
}

void SerializableGameData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                       int applicationSaveGameVersion) {
    // Without a header the data ends where the stream does.
    m_checkpointFailed = false;
    m_dataLength = static_cast<int64_t>(reader.Length());
    ReadBody(reader, saveGameVersion, applicationSaveGameVersion, true);
}

void SerializableGameData::ReadBody(platform::BinaryReader& reader, int v, int appVersion,
                                    bool applyClassWideState) {
    // A section ends well only when its bytes were there and its checkpoint
    // follows; a reader that ran out is the caller's error, not a checkpoint's.
    auto sectionEnd = [&](std::string_view name) {
        return reader.Ok() && Checkpoint(reader, name);
    };

    uint8_t flags = 0;
    // The loot tables are class-wide state: applied only once their section
    // has passed its checkpoint.
    RecentRewardsData recentRewards;
    HardCoinCounterData hardCoins;
    for (const SaveSectionFormat& section : SaveFormat::SECTIONS) {
        if (section.mayEndBefore && ReachedEndOfData(reader))
            return;
        if (!SaveFormat::IsInBlock(section, v, flags))
            continue;
        switch (section.section) {
            case SaveSection::BodyFlags:
                flags = reader.ReadByte();
                break;
            case SaveSection::SaveDate: {
                const platform::DateTime saveDate = SerializationExt::ReadLowPrecisionUtc(reader);
                if (!reader.Ok())
                    return;
                m_lastSaveGameDate = saveDate;
                break;
            }
            case SaveSection::UserIdHash:
                m_userIdHash = reader.ReadUInt16();
                break;
            case SaveSection::GameVersion:
                m_gameVersion = reader.ReadString();
                break;
            case SaveSection::Player:
                m_serializablePlayer.Deserialize(reader, v, appVersion);
                break;
            case SaveSection::City:
                m_serializableCity.Deserialize(reader, v, appVersion);
                break;
            case SaveSection::LootTables:
                recentRewards.Deserialize(reader, v, appVersion);
                hardCoins.Deserialize(reader, v, appVersion);
                break;
            case SaveSection::Missions:
                m_userMissions.Deserialize(reader, v, appVersion);
                m_userMissionConnectionData.Deserialize(reader, v, appVersion);
                break;
            case SaveSection::RarityWeights:
                DeserializeGameLootData(reader);
                break;
            case SaveSection::Survivors: {
                RecordListPtr<SerializableSurvivorData> survivors =
                    SerializationExt::ReadListFixed<SerializableSurvivorData>(reader, v,
                                                                              appVersion);
                m_survivors = survivors != nullptr ? std::move(*survivors)
                                                   : RecordList<SerializableSurvivorData>{};
                break;
            }
            case SaveSection::DeadBody:
                m_playerDeadBodyData.Deserialize(reader, v, appVersion);
                break;
            case SaveSection::UserUnlocks:
                m_userUnlockData.Deserialize(reader, v, appVersion);
                break;
            case SaveSection::StoreTransaction:
                m_storeTransactionInProgress.Deserialize(reader, v, appVersion);
                break;
            case SaveSection::Options:
                m_optionsData.Deserialize(reader, v, appVersion);
                break;
            case SaveSection::VitalStates:
                m_vitalStatesData.Deserialize(reader, v, appVersion);
                break;
            case SaveSection::Boosters:
                DeserializeBoosterData(reader, v, appVersion);
                break;
            case SaveSection::ExtraData:
                m_playerExtraData.Deserialize(reader, v, appVersion);
                break;
            case SaveSection::OneTimeEvents: {
                const uint16_t count = reader.ReadUInt16();
                std::vector<OneTimeEvent> events;
                if (count <= reader.Remaining() / 2) {
                    events.reserve(count);
                    for (uint16_t i = 0; i < count; ++i)
                        events.push_back(static_cast<OneTimeEvent>(reader.ReadUInt16()));
                } else {
                    SerializationExt::FailRead(reader, "more one-time events than bytes left");
                }
                if (!reader.Ok())
                    return;
                m_oneTimeEvents = std::move(events);
                break;
            }
            case SaveSection::Quests:
                m_playerQuestData.Deserialize(reader, v, appVersion);
                break;
        }
        if (section.checkpoint && !sectionEnd(section.name))
            return;
        if (section.section == SaveSection::LootTables && applyClassWideState) {
            LootTablesSaveRecord loot;
            loot.recentRewards = recentRewards.RecentRewards();
            loot.itemIdsCount = recentRewards.ItemIdsCount();
            loot.hardCoinCounter = hardCoins.HardCoinCounter();
            loot.resetCounter = hardCoins.ResetCounter();
            LootTableSO::Deserialize(loot);
            HardCoinLootTableSO::Deserialize(loot);
        }
    }
    ReachedEndOfData(reader);
}

void SerializableGameData::DeserializeGameLootData(platform::BinaryReader& reader) {
    ClearRarityWeights();
    const uint8_t listCount = reader.ReadByte();
    for (uint8_t i = 0; i < listCount && reader.Ok(); ++i) {
        const uint8_t weightCount = reader.ReadByte();
        std::vector<float> weights;
        weights.reserve(weightCount);
        for (uint8_t w = 0; w < weightCount && reader.Ok(); ++w)
            weights.push_back(static_cast<float>(reader.ReadByte()) / 255.0f);
        if (!reader.Ok())
            return;
        AddRarityWeights(weights);
    }
}

void SerializableGameData::DeserializeBoosterData(platform::BinaryReader& reader,
                                                  int saveGameVersion,
                                                  int applicationSaveGameVersion) {
    m_boostersData.clear();
    const uint8_t count = reader.ReadByte();
    for (uint8_t i = 0; i < count && reader.Ok(); ++i) {
        auto booster = std::make_shared<BoosterData>();
        booster->Deserialize(reader, saveGameVersion, applicationSaveGameVersion);
        if (!reader.Ok())
            return;
        m_boostersData.push_back(std::move(booster));
    }
}

bool SerializableGameData::ReachedEndOfData(const platform::BinaryReader& reader) const {
    if (static_cast<int64_t>(reader.Position()) < m_dataLength)
        return false;
    platform::Debug::Log("Reached end of data");
    return true;
}

void SerializableGameData::AddRarityWeights(const std::vector<float>& weights) {
    for (std::vector<float>& list : m_survivorRaritiesWeights) {
        if (list.empty()) {
            list = weights;
            return;
        }
    }
    m_survivorRaritiesWeights.push_back(weights);
}

void SerializableGameData::ClearRarityWeights() {
    for (std::vector<float>& list : m_survivorRaritiesWeights)
        list.clear();
}

}  // namespace game
