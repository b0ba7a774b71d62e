/*
 * Moves a save record through its byte form by key press or button, and logs what happened.
 * SerializeTest either writes its record to Base64 and reads the same bytes back, or reads a given
 * text. SerializeTestExample turns button presses into calls of static helpers, which take the
 * record as an argument and can be used without a component. The local helpers store the raw
 * bytes, while the cloud helpers carry them as Base64 and need a session whose data is ready. A
 * download finishes in a callback, so the record changes only when the reply arrives.
 */
#include "devtools/trials/SerializeTest.h"

#include <functional>
#include <optional>
#include <vector>

#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemIds.h"
#include "items/loot/LootTableSO.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "save/SerializationExt.h"

namespace game {

using platform::Debug;

REGISTER_COMPONENT(SerializeTest);
REGISTER_COMPONENT(SerializeTestExample);

void SerializeTest::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_base64", m_base64);
}

void SerializeTest::Update() {
    if (!platform::Input::GetKeyDown(platform::KeyCode::C))
        return;
    // An empty text selects the writing direction; with a text set, the key press only reads.
    if (m_base64.empty()) {
        std::vector<uint8_t> bytes = m_serializableGameData.Serialize(true);
        const std::string base64 = platform::Base64::Encode(bytes);
        Debug::Log(
            platform::Format("Wrote {0} bytes. Base64 length: {1}", bytes.size(), base64.size()));
        Debug::Log(platform::Format("Base64: {0}", base64));
        // Reading the bytes straight back puts the record through the full round trip, so it
        // afterwards holds what a reader makes of its own output.
        m_serializableGameData.Deserialize(bytes);
        return;
    }
    std::vector<uint8_t> bytes;
    if (!platform::Base64::Decode(m_base64, bytes)) {
        // Text that is no Base64 at all never reaches the record.
        Debug::LogError("The Base64 text could not be decoded; the record is unchanged");
        return;
    }
    m_serializableGameData.Deserialize(bytes);
    Debug::Log("Deserialized");
}

CloudSaveProgress CloudSaveProgress::Of(const SerializableGameData& record) {
    const SerializablePlayerData& player = record.SerializablePlayer();
    CloudSaveProgress values;
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    values.progress = platform::Mathf::RoundToInt(player.Experience());
    values.progress2 = static_cast<int>(record.SerializableCity().Buildings().size());
    values.progress3 = player.CraftedItemCount();
    // Amounts are summed over the entries, so two hard coin entries of 5 and 6 count as 11.
    values.premiumCurrency =
        SerializationExt::GetCount(player.GlobalInventory().get(), ItemIds::HardCoin);
    return values;
}

void SerializeTestExample::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_force", m_force);
    reader.Optional("m_encypt", m_encypt);
    reader.Optional("m_useLootQuery", m_useLootQuery);
    // The final false marks the nested object as optional, like the plain keys above.
    reader.Object(
        "m_lootQuery", [this](platform::JsonReader& query) { m_lootQuery.Deserialize(query); },
        false);
}

void SerializeTestExample::OnSaveButton() {
    LocalSave(m_serializableGameData, m_encypt);
}

void SerializeTestExample::OnLoadButton() {
    LocalLoad(m_serializableGameData);
}

void SerializeTestExample::OnUploadButton() {
    Upload(m_serializableGameData, m_force, m_encypt);
}

void SerializeTestExample::OnDownloadButton() {
    // A scene left before the reply came takes its record with it.
    platform::Ref<SerializeTestExample> self = this;
    // The callback holds the Ref and not this, since the component may be destroyed while the
    // request is under way; Get then returns null and the reply is dropped.
    RequestDownload(m_serializableGameData, m_force, [self](std::vector<uint8_t>& bytes) {
        if (SerializeTestExample* example = self.Get())
            example->m_serializableGameData.Deserialize(bytes);
    });
}

void SerializeTestExample::OnLootButton() {
    const ItemDatabase* database = ItemDatabase::Instance();
    // A scene may have no item database, or one without a loot table; the button then does nothing
    // and logs nothing.
    if (database == nullptr || database->LootTable() == nullptr)
        return;
    // The stored query counts only while m_useLootQuery is set; otherwise a null query is passed.
    std::optional<Reward> reward =
        database->LootTable()->GetReward(0, m_useLootQuery ? &m_lootQuery : nullptr, true, true);
    // When no reward came out, the line is still logged with nothing after the colon.
    Debug::Log(platform::Format("Reward: {0}", reward ? reward->ToString() : std::string()));
}

std::filesystem::path SerializeTestExample::GetSavePath() {
    // The path keeps its ".." as written, so compare it with a path built the same way and not
    // with a normalised one.
    if (platform::Application::isEditor())
        return platform::Application::dataPath() / platform::Format("../{0}", SAVE_FILE_PATH);
    return platform::Application::persistentDataPath() / SAVE_FILE_PATH;
}

void SerializeTestExample::LocalSave(SerializableGameData& data, bool encrypt) {
    const std::filesystem::path folder = GetSavePath();
    // The folder has to exist before the write, and on a first save it does not.
    if (!platform::Directory::Exists(folder))
        platform::Directory::Create(folder);
    const std::filesystem::path path = folder / SAVE_FILE_NAME;
    // The file gets the raw bytes and not Base64 text, whatever its .txt ending suggests. A failed
    // write ends with the error, so the "Wrote" line stands only for a file that was written.
    if (!platform::File::WriteAtomic(path, data.Serialize(encrypt))) {
        Debug::LogError(platform::Format("Could not write: {0}", path.string()));
        return;
    }
    Debug::Log(platform::Format("Wrote: {0}", path.string()));
}

void SerializeTestExample::LocalLoad(SerializableGameData& data) {
    const std::filesystem::path path = GetSavePath() / SAVE_FILE_NAME;
    std::vector<uint8_t> bytes;
    // A missing file and one that cannot be read end the same way: the message below, and a record
    // left as it was.
    if (!platform::File::Exists(path) || !platform::File::ReadAllBytes(path, bytes)) {
        Debug::Log(platform::Format("No save file found at path: {0}", path.string()));
        return;
    }
    data.Deserialize(bytes);
    Debug::Log(platform::Format("Read: {0}", path.string()));
}

void SerializeTestExample::Upload(SerializableGameData& data, bool force, bool encrypt) {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    // The instance is tested first because without a session there is nothing to call; a session
    // that is not ready sends nothing either.
    if (session == nullptr || !NakamaSessionManager::IsDataReady())
        return;
    const std::string base64 = platform::Base64::Encode(data.Serialize(encrypt));
    // The progress values come from the same record as the text, so the two describe one state.
    const CloudSaveProgress values = CloudSaveProgress::Of(data);
    session->SaveGame(base64, values.progress, values.progress2, values.progress3, force,
                      values.premiumCurrency, data.IsHacked(),
                      NakamaSessionManager::IsAdminSession(), nullptr);
}

void SerializeTestExample::Download(SerializableGameData& data, bool force) {
    // The caller keeps the record until the reply (a later frame).
    RequestDownload(data, force, [&data](std::vector<uint8_t>& bytes) { data.Deserialize(bytes); });
}

// Takes the record as const because it only reads the progress values from it; changing the record
// is left to apply, which runs once at most per reply.
bool SerializeTestExample::RequestDownload(const SerializableGameData& data, bool force,
                                           std::function<void(std::vector<uint8_t>&)> apply) {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr || !NakamaSessionManager::IsDataReady())
        return false;
    const CloudSaveProgress values = CloudSaveProgress::Of(data);
    // apply is moved into the callback because the reply comes after this function has returned
    // and its parameter is gone.
    session->LoadGame(values.progress, values.progress2, values.progress3, force,
                      [apply = std::move(apply)](bool success, const std::string& base64) {
                          // A failed call and an empty text both end here without a log line, and
                          // apply is not called.
                          if (!success || base64.empty())
                              return;
                          std::vector<uint8_t> bytes;
                          // Undecodable text stops before apply, so no half-decoded bytes reach
                          // the record.
                          if (!platform::Base64::Decode(base64, bytes)) {
                              Debug::LogError("The downloaded save is no Base64 text");
                              return;
                          }
                          apply(bytes);
                      });
    // True means only that the request went to the session; the reply may still fail.
    return true;
}

}  // namespace game
