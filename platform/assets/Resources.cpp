#include "platform/assets/Resources.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"

namespace platform {
namespace {

struct BuiltInResources {
#ifdef SURVIVOR_ASSETS_DIR
    std::filesystem::path folder = std::filesystem::path(SURVIVOR_ASSETS_DIR) / "resources";
#else
    std::filesystem::path folder = "assets/resources";
#endif
    // Null for a name that failed; kept so it is neither retried nor logged twice.
    std::map<std::string, std::unique_ptr<ScriptableObject>, std::less<>> loaded;
    std::set<std::string, std::less<>> wrongTypeLogged;
};

BuiltInResources& BuiltIn() {
    static BuiltInResources r;
    return r;
}

std::unique_ptr<ScriptableObject> ReadResource(const std::filesystem::path& file,
                                               ContentErrors& errors) {
    nlohmann::json document;
    if (!ParseJsonFile(file, document, errors))
        return nullptr;
    JsonReader reader(document, file.string(), "", errors);
    std::string typeName;
    if (!reader.Required("type", typeName))
        return nullptr;
    std::unique_ptr<ScriptableObject> asset = AssetTypeRegistry::Create(typeName);
    if (asset == nullptr) {
        reader.Error("type", "unknown asset type '" + typeName + "'");
        return nullptr;
    }
    asset->Deserialize(reader);
    if (!reader.Finish())
        return nullptr;
    asset->OnLoaded();
    return asset;
}

}  // namespace

bool Resources::IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    }
    return true;
}

void Resources::SetFolder(const std::filesystem::path& folder) {
    BuiltIn().folder = folder;
}

const std::filesystem::path& Resources::Folder() {
    return BuiltIn().folder;
}

const ScriptableObject* Resources::LoadAny(std::string_view name) {
    BuiltInResources& r = BuiltIn();
    if (auto it = r.loaded.find(name); it != r.loaded.end())
        return it->second.get();
    std::unique_ptr<ScriptableObject> asset;
    if (!IsPlainName(name)) {
        Debug::LogError("[ERROR] Built-in resource '" + std::string(name) +
                        "': not a plain resource name");
    } else {
        const std::filesystem::path file = r.folder / (std::string(name) + ".json");
        ContentErrors errors;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            errors.Add(file.string(), "", "no such built-in resource");
        else
            asset = ReadResource(file, errors);
        if (asset == nullptr)
            Debug::LogError("[ERROR] Built-in resource '" + std::string(name) +
                            "' could not be loaded: " + errors.ToString());
    }
    const ScriptableObject* result = asset.get();
    r.loaded.emplace(std::string(name), std::move(asset));
    return result;
}

void Resources::ReportWrongType(std::string_view name) {
    BuiltInResources& r = BuiltIn();
    if (r.wrongTypeLogged.contains(name))
        return;
    r.wrongTypeLogged.emplace(name);
    Debug::LogError("[ERROR] Built-in resource '" + std::string(name) +
                    "' is not of the type asked for");
}

}  // namespace platform
