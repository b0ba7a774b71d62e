// Developer scene components that pass the save record outside the normal
// save flow: through its bytes and Base64 text (SerializeTest, key C), and
// through a local test file and the cloud save (SerializeTestExample).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "items/definitions/ItemQuery.h"
#include "platform/object/Component.h"
#include "save/SerializableGameData.h"

namespace game {

class SerializeTest : public platform::Component {
public:
    void Update() override;
    // "m_base64": optional text to read into the record instead of writing it.
    void Deserialize(platform::JsonReader& reader) override;

    SerializableGameData& Record() { return m_serializableGameData; }
    void SetBase64(std::string base64) { m_base64 = std::move(base64); }

private:
    SerializableGameData m_serializableGameData;
    std::string m_base64;
};

// The values a cloud save carries beside the record's text.
struct CloudSaveProgress {
    // The experience rounded, halves to the even neighbour.
    int progress = 0;
    // The city's buildings.
    int progress2 = 0;
    // The crafted-item count.
    int progress3 = 0;
    // Hard coins in the global inventory.
    int premiumCurrency = 0;

    static CloudSaveProgress Of(const SerializableGameData& record);
};

class SerializeTestExample : public platform::Component {
public:
    static constexpr const char* SAVE_FILE_PATH = "SaveGame";
    static constexpr const char* SAVE_FILE_NAME = "GameData.txt";

    void OnSaveButton();
    void OnLoadButton();
    void OnUploadButton();
    void OnDownloadButton();
    void OnLootButton();

    // Replaces any previous test file; the folder is made when missing.
    static void LocalSave(SerializableGameData& data, bool encrypt);
    // Leaves the record as it is when there is no test file.
    static void LocalLoad(SerializableGameData& data);
    // Both do nothing while the session's data is not ready.
    static void Upload(SerializableGameData& data, bool force, bool encrypt);
    static void Download(SerializableGameData& data, bool force);
    // Beside the project's data folder in the editor, else in the app's
    // persistent data folder.
    static std::filesystem::path GetSavePath();

    // "m_force", "m_encypt", "m_useLootQuery" and "m_lootQuery", all optional.
    void Deserialize(platform::JsonReader& reader) override;

    SerializableGameData& Record() { return m_serializableGameData; }
    void SetForce(bool force) { m_force = force; }
    void SetEncrypt(bool encrypt) { m_encypt = encrypt; }
    void SetLootQuery(const ItemQuery& query, bool use) {
        m_lootQuery.CloneFrom(query);
        m_useLootQuery = use;
    }

private:
    // Asks for the cloud save with the record's progress values; apply gets
    // the decoded bytes of a successful, non-empty answer. False when not sent.
    static bool RequestDownload(const SerializableGameData& data, bool force,
                                std::function<void(std::vector<uint8_t>&)> apply);

    bool m_force = false;
    bool m_encypt = true;
    SerializableGameData m_serializableGameData;
    bool m_useLootQuery = false;
    ItemQuery m_lootQuery;
};

}  // namespace game
