// The whole save record of the game and its byte block: a 16-byte header
// (format version, scramble marker, byte-sum checksum, data length, hacked
// flag), then the sections of the body in a fixed order, each closed by the
// checkpoint byte. Each section's bytes are written by the record that owns
// the data.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "actors/boosters/BoosterData.h"
#include "city_survivors/CitySurvivorGenerationData.h"
#include "items/shop/InProgressShopTransactionData.h"
#include "platform/io/BinaryStream.h"
#include "platform/time/DateTime.h"
#include "save/FileSave.h"
#include "save/ISerialize.h"
#include "save/OptionsData.h"
#include "save/ProgressRecords.h"
#include "save/SaveFormat.h"
#include "save/SerializableActorData.h"
#include "save/SerializableCityData.h"
#include "save/SerializablePlayerData.h"
#include "save/SerializableSurvivorData.h"

namespace game {

// Story moments that happen once per game; saved as their UInt16 value.
enum class OneTimeEvent : uint16_t {
    None = 0,
    TestDialog1 = 1,
    TestItem1 = 2,
    Level1DialogBirthday = 3,
    Level1DialogSanctuary = 4,
    Level1DialogTrapDoor = 5,
    Level1DialogMineEntrance = 6,
    Level1DialogMineDoor = 7,
    Level1DialogMilitaryBlock = 8,
    Level1_2DialogCamping = 9,
    Level1_2DialogSanctuary = 10,
    Level1_2HordeEvent = 11,
    Level2DialogWatermillEntrance = 12,
    Level2DialogWatermillPorch = 13,
    Level2DialogWatermillInside = 14,
    Level2DialogTank = 15,
    Level2DialogCableCar1 = 16,
    Level2DialogCableCar2 = 17,
    Level2DialogDeadPond = 18,
};

class SerializableGameData : public ISerialize {
public:
    // The format version this build writes, also every record reader's
    // applicationSaveGameVersion. Blocks of a higher version are refused.
    static constexpr int VERSION = SaveFormat::CURRENT_VERSION;
    // The checksum starts at this byte; the last 20 bytes of the data are
    // not summed either.
    static constexpr int CHECK_SUM_BYTES_TO_SKIP = 20;
    // The scramble leaves the format version and the scramble marker as they
    // are, so a reader can tell how to unscramble.
    static constexpr int ENCRYPTION_BYTES_TO_SKIP = 3;
    static constexpr int HEADER_SIZE = 16;
    static constexpr int INITIAL_BUFFER_SIZE = 20480;
    static constexpr std::string_view NEW_SAVE_GAME_VERSION = "newSaveGame";

    // The defaults: dated now (local time), not hacked, every record new and
    // every list empty.
    SerializableGameData();

    // The format version found in the header of the block read last.
    static int CurrentSaveGameVersion() { return s_currentSaveGameVersion; }
    static void SetCurrentSaveGameVersion(int version) { s_currentSaveGameVersion = version; }

    // The whole block: header, body and, when scrambled, 4 to 6 random words
    // of padding after the data. Writing leaves the record's data as it is.
    // The scramble offset and the padding are drawn from the game's random
    // stream, so a seeded run writes the same bytes.
    std::vector<uint8_t> Serialize(bool useEncryption);
    // Fills the record from a whole block, unscrambling `bytes` in place
    // into the plain block (marker 0), which reads the same way again.
    // Readable also when a checkpoint failed (HasErrors tells; the record is
    // filled up to that section). Damaged when the block is shorter than its
    // header or its body is cut short or malformed: the record is left as
    // far as it was filled. Refused, with an error log and the record and
    // the bytes untouched, for a block of a format version above VERSION.
    // ReadError() then says why.
    SaveBlockVerdict Deserialize(std::span<uint8_t> bytes);
    // The reason the last Deserialize(bytes) did not read; empty when it did.
    const std::string& ReadError() const { return m_readError; }

    // A FileSave::BlockCheck for the save providers: Refused for a block of
    // a newer format version, so neither it nor its backup is touched;
    // Damaged for a block that is cut short or fails a checkpoint, so the
    // backup stands in; ChecksumFailed for a whole block whose checksum does
    // not match, so a backup that passes stands in; Readable otherwise.
    // Reads a copy and changes no state of the game.
    static SaveBlockVerdict CheckBlock(std::span<const uint8_t> bytes);
    // Whether the bytes open with a header this build can read: a scramble
    // marker it can decode and a data length that fits the bytes. Garbage,
    // or a block decoded in the wrong file mode, hardly ever has one.
    static bool HasFittingHeader(std::span<const uint8_t> bytes);

    // ISerialize: the body only.
    void Serialize(platform::BinaryWriter& writer) const override;
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

    // Writes the 16 header bytes at the start of the block (appending them to
    // a block shorter than the header), drawing a new scramble offset first.
    void Header(std::vector<uint8_t>& block, int64_t dataLength, int32_t checksum);
    // Completes the written block (header and body): checksum, final header,
    // padding, scramble; the block is moved into the result.
    std::vector<uint8_t> Finish(std::vector<uint8_t>& block);
    // Applying it twice with the same offset restores the bytes.
    static void EncryptDecrypt(std::span<uint8_t> bytes, int offset, int bytesToSkip);
    // The marker byte of a scramble offset (never 0) and back.
    static uint8_t EncodeOffset(int offset);
    static int DecodeOffset(uint8_t marker);

    static void Checkpoint(platform::BinaryWriter& writer, int64_t previousPosition,
                           std::string_view name);
    bool Checkpoint(platform::BinaryReader& reader, std::string_view name);

    // A byte with the number of lists, then per list a byte with its number
    // of weights and one byte per weight (limited to 0..1, times 255,
    // rounded half to even). At most 255 lists and 255 weights per list are
    // written, so the sections after it stay aligned.
    void SerializeGameLootData(platform::BinaryWriter& writer) const;
    void DeserializeGameLootData(platform::BinaryReader& reader);
    // A count byte, then each booster; at most 255 are written.
    void SerializeBoosterData(platform::BinaryWriter& writer) const;
    void DeserializeBoosterData(platform::BinaryReader& reader, int saveGameVersion,
                                int applicationSaveGameVersion);
    // True, with the log "Reached end of data", at or beyond the data length.
    bool ReachedEndOfData(const platform::BinaryReader& reader) const;

    // Copies the weights into the first stored list that is empty, or
    // appends a new list.
    void AddRarityWeights(const std::vector<float>& weights);
    // Empties every stored list; the lists stay.
    void ClearRarityWeights();

    // The body flags byte this record writes: SaveFormat::DEAD_BODY_FLAG
    // when a dead body is stored, SaveFormat::USER_ID_HASH_FLAG when the user
    // id hash is not 0.
    uint8_t BodyFlags() const;

    // A checkpoint failed during the last Deserialize.
    bool HasErrors() const { return m_checkpointFailed; }

    // Fields.
    const platform::DateTime& LastSaveGameDate() const { return m_lastSaveGameDate; }
    void SetLastSaveGameDate(const platform::DateTime& date) { m_lastSaveGameDate = date; }
    bool IsHacked() const { return m_isHacked; }
    const std::string& DataSavedInGameVersion() const { return m_gameVersion; }

    SerializablePlayerData& SerializablePlayer() { return m_serializablePlayer; }
    const SerializablePlayerData& SerializablePlayer() const { return m_serializablePlayer; }
    void SetSerializablePlayer(SerializablePlayerData player) {
        m_serializablePlayer = std::move(player);
    }
    SerializableCityData& SerializableCity() { return m_serializableCity; }
    const SerializableCityData& SerializableCity() const { return m_serializableCity; }
    void SetSerializableCity(SerializableCityData city) { m_serializableCity = std::move(city); }
    UserMissionsData& UserMissions() { return m_userMissions; }
    const UserMissionsData& UserMissions() const { return m_userMissions; }
    void SetUserMissions(UserMissionsData missions) { m_userMissions = std::move(missions); }
    std::vector<std::vector<float>>& SurvivorRaritiesWeights() { return m_survivorRaritiesWeights; }
    const std::vector<std::vector<float>>& SurvivorRaritiesWeights() const {
        return m_survivorRaritiesWeights;
    }
    void SetSurvivorRaritiesWeights(std::vector<std::vector<float>> weights) {
        m_survivorRaritiesWeights = std::move(weights);
    }
    // Not saved.
    std::vector<CitySurvivorData>& CitySurvivorsData() { return m_citySurvivorsData; }
    const std::vector<CitySurvivorData>& CitySurvivorsData() const { return m_citySurvivorsData; }
    void SetCitySurvivorsData(std::vector<CitySurvivorData> data) {
        m_citySurvivorsData = std::move(data);
    }
    // Entries may be null.
    RecordList<SerializableSurvivorData>& Survivors() { return m_survivors; }
    const RecordList<SerializableSurvivorData>& Survivors() const { return m_survivors; }
    void SetSurvivors(RecordList<SerializableSurvivorData> survivors) {
        m_survivors = std::move(survivors);
    }
    game::UserMissionConnectionData& UserMissionConnectionData() {
        return m_userMissionConnectionData;
    }
    const game::UserMissionConnectionData& UserMissionConnectionData() const {
        return m_userMissionConnectionData;
    }
    void SetUserMissionConnectionData(game::UserMissionConnectionData data) {
        m_userMissionConnectionData = std::move(data);
    }
    game::PlayerDeadBodyData& PlayerDeadBodyData() { return m_playerDeadBodyData; }
    const game::PlayerDeadBodyData& PlayerDeadBodyData() const { return m_playerDeadBodyData; }
    void SetPlayerDeadBodyData(game::PlayerDeadBodyData data) {
        m_playerDeadBodyData = std::move(data);
    }
    game::UserUnlockData& UserUnlockData() { return m_userUnlockData; }
    const game::UserUnlockData& UserUnlockData() const { return m_userUnlockData; }
    void SetUserUnlockData(game::UserUnlockData data) { m_userUnlockData = std::move(data); }
    InProgressShopTransactionData& StoreTransactionInProgress() {
        return m_storeTransactionInProgress;
    }
    const InProgressShopTransactionData& StoreTransactionInProgress() const {
        return m_storeTransactionInProgress;
    }
    void SetStoreTransactionInProgress(const InProgressShopTransactionData& data) {
        m_storeTransactionInProgress.Override(data);
    }
    game::OptionsData& OptionsData() { return m_optionsData; }
    const game::OptionsData& OptionsData() const { return m_optionsData; }
    void SetOptionsData(const game::OptionsData& data) { m_optionsData.Override(data); }
    game::VitalStatesData& VitalStatesData() { return m_vitalStatesData; }
    const game::VitalStatesData& VitalStatesData() const { return m_vitalStatesData; }
    void SetVitalStatesData(game::VitalStatesData data) { m_vitalStatesData = std::move(data); }
    // Entries may be null.
    RecordList<BoosterData>& BoostersData() { return m_boostersData; }
    const RecordList<BoosterData>& BoostersData() const { return m_boostersData; }
    void SetBoostersData(RecordList<BoosterData> boosters) { m_boostersData = std::move(boosters); }
    game::PlayerExtraData& PlayerExtraData() { return m_playerExtraData; }
    const game::PlayerExtraData& PlayerExtraData() const { return m_playerExtraData; }
    void SetPlayerExtraData(game::PlayerExtraData data) { m_playerExtraData = std::move(data); }
    std::vector<OneTimeEvent>& OneTimeEvents() { return m_oneTimeEvents; }
    const std::vector<OneTimeEvent>& OneTimeEvents() const { return m_oneTimeEvents; }
    void SetOneTimeEvents(std::vector<OneTimeEvent> events) { m_oneTimeEvents = std::move(events); }
    PlayerQuestsData& PlayerQuestData() { return m_playerQuestData; }
    const PlayerQuestsData& PlayerQuestData() const { return m_playerQuestData; }
    void SetPlayerQuestData(PlayerQuestsData data) { m_playerQuestData = std::move(data); }

    // Only a block that carries a hash sets it; a record read from one
    // writes it back.
    uint16_t UserIdHash() const { return m_userIdHash; }
    // Not saved: no file existed when the providers made the record.
    bool IsNewSaveGame() const { return m_isNewSaveGame; }
    void SetIsNewSaveGame(bool isNew) { m_isNewSaveGame = isNew; }
    // Not saved: the starting items of a new game were granted.
    bool InitialItemsAdded() const { return m_initialItemsAdded; }
    void SetInitialItemsAdded(bool added) { m_initialItemsAdded = added; }

private:
    // The body reader; when `applyClassWideState` is false the loot tables'
    // shared state is read but not applied (a block check changes nothing).
    void ReadBody(platform::BinaryReader& reader, int saveGameVersion,
                  int applicationSaveGameVersion, bool applyClassWideState);
    SaveBlockVerdict ReadBlock(std::span<uint8_t> bytes, bool applyClassWideState);

    static inline int s_currentSaveGameVersion = 0;
    static const std::array<uint8_t, 16> m_noise;

    platform::DateTime m_lastSaveGameDate;
    bool m_isHacked = false;
    std::string m_gameVersion{NEW_SAVE_GAME_VERSION};
    SerializablePlayerData m_serializablePlayer;
    SerializableCityData m_serializableCity;
    UserMissionsData m_userMissions;
    std::vector<std::vector<float>> m_survivorRaritiesWeights;
    std::vector<CitySurvivorData> m_citySurvivorsData;
    RecordList<SerializableSurvivorData> m_survivors;
    game::UserMissionConnectionData m_userMissionConnectionData;
    game::PlayerDeadBodyData m_playerDeadBodyData;
    game::UserUnlockData m_userUnlockData;
    InProgressShopTransactionData m_storeTransactionInProgress;
    game::OptionsData m_optionsData;
    game::VitalStatesData m_vitalStatesData;
    RecordList<BoosterData> m_boostersData;
    game::PlayerExtraData m_playerExtraData;
    std::vector<OneTimeEvent> m_oneTimeEvents;
    PlayerQuestsData m_playerQuestData;
    uint16_t m_userIdHash = 0;
    bool m_isNewSaveGame = false;
    bool m_initialItemsAdded = false;

    // Working fields of one write or read.
    int m_offset = 0;
    int32_t m_checkSum = 0;
    int64_t m_dataLength = 0;
    bool m_isEncrypted = false;
    bool m_checkpointFailed = false;
    bool m_checksumFailed = false;
    std::string m_readError;
    // The length of the last block written: the next one gets its room at
    // once rather than growing into fresh memory step by step.
    size_t m_lastBlockSize = 0;
};

}  // namespace game
