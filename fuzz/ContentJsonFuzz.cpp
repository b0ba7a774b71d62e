#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzTargets.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Engine.h"

namespace survivor_fuzz {

namespace {

constexpr const char* kFile = "definitions/fuzz/Input.json";
constexpr const char* kTemplateFile = "templates/Input.json";

// One asset's node read as the asset database reads it: the type by its
// registered name, then the type's own reader, the unknown fields, and the
// type's completion once every field read without error.
void ReadAsset(platform::JsonReader& reader) {
    std::string type;
    if (!reader.Required("type", type))
        return;
    std::unique_ptr<platform::ScriptableObject> asset = platform::AssetTypeRegistry::Create(type);
    if (asset == nullptr)
        return;
    asset->Deserialize(reader);
    if (reader.Finish())
        asset->OnLoaded();
}

// An object template as the engine reads one to instantiate it: the
// objects' own fields and each component's reader, by its registered type,
// staged inactive and then discarded, so no component is woken.
void ReadTemplate(const nlohmann::json& document, platform::ContentErrors& errors) {
    platform::JsonReader reader(document, kTemplateFile, "", errors);
    bool wantsActive = true;
    platform::GameObject* staged =
        platform::ObjectBuilder::BuildStaged(reader, nullptr, wantsActive);
    reader.Finish();
    platform::ObjectBuilder::Discard(staged);
}

}  // namespace

int FuzzContentJson(const uint8_t* data, size_t size) {
    // References resolve against the game's own definitions and templates,
    // loaded once and cached as in the game.
    static const bool definitions = [] {
        platform::AssetDatabase::SetDefinitionsFolder(SURVIVOR_ASSETS_DIR "/definitions");
        platform::ObjectTemplate::SetTemplatesFolder(SURVIVOR_ASSETS_DIR "/templates");
        platform::Engine::Reset();
        return true;
    }();
    (void)definitions;
    const platform::LogCapture quiet;
    platform::ContentErrors errors;
    nlohmann::json document;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!platform::ParseJsonText(text, kFile, document, errors))
        return 0;
    // A multi-asset file: an "assets" array and no "type" of its own. A
    // document without either is read as an object template.
    if (!document.is_object() || (!document.contains("assets") && !document.contains("type"))) {
        ReadTemplate(document, errors);
    } else if (!document.contains("type")) {
        platform::JsonReader root(document, kFile, "", errors);
        const nlohmann::json* list = root.Raw("assets");
        if (list != nullptr && list->is_array()) {
            for (size_t i = 0; i < list->size(); ++i) {
                platform::JsonReader element((*list)[i], kFile, "assets[" + std::to_string(i) + "]",
                                             errors);
                std::string id;
                if (element.Required("id", id))
                    ReadAsset(element);
            }
        }
        root.Finish();
    } else {
        platform::JsonReader reader(document, kFile, "", errors);
        ReadAsset(reader);
    }
    errors.ToString();
    return 0;
}

}  // namespace survivor_fuzz
