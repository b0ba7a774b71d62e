#include "platform/assets/AssetDatabase.h"

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/assets/AssetReference.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"

namespace platform {
namespace {

enum class State { Unloaded, Loading, Loaded, Failed };

struct Entry {
    std::string id;
    std::string file;
    // The parsed file, shared by the entries of a multi-asset file and let go
    // once the entry is resolved; null when the file did not parse.
    std::shared_ptr<const nlohmann::json> document;
    // The place in "assets", or -1 when the file holds this asset alone.
    std::ptrdiff_t element = -1;
    State state = State::Unloaded;
    std::string typeName;
    std::unique_ptr<ScriptableObject> asset;
    ContentErrors errors;  // why it failed
};

struct Database {
    std::filesystem::path folder = "assets/definitions";
    bool indexed = false;
    std::map<std::string, Entry, std::less<>> entries;
    // Errors that belong to no key: unparsable entries of multi-asset files,
    // invalid names, reserved kinds.
    ContentErrors indexErrors;
    // Assets of earlier indexes, kept so their addresses never dangle.
    std::vector<std::unique_ptr<ScriptableObject>> retired;
};

Database& D() {
    static Database d;
    return d;
}

std::string ElementPath(std::ptrdiff_t element) {
    return element < 0 ? std::string() : "assets[" + std::to_string(element) + "]";
}

std::string FieldOf(std::ptrdiff_t element, std::string_view field) {
    return element < 0 ? std::string() : ElementPath(element) + "." + std::string(field);
}

void AddEntry(Database& db, const std::string& kind, const std::string& id, const std::string& file,
              std::shared_ptr<const nlohmann::json> document, std::ptrdiff_t element,
              ContentErrors* parseErrors, ContentErrors& logged) {
    const std::string key = kind.empty() ? id : kind + "/" + id;
    if (id.empty() || id.find('/') != std::string::npos || !AssetReference::IsValidKey(key)) {
        db.indexErrors.Add(
            file, FieldOf(element, "id"),
            "'" + key + "' is not a valid asset key (letters, digits and \"_./ -\")");
        return;
    }
    if (kind == "templates" || kind.starts_with("templates/")) {
        db.indexErrors.Add(file, "", "the kind 'templates' is kept for object template references");
        return;
    }
    if (auto it = db.entries.find(key); it != db.entries.end()) {
        // Neither definition wins: which one the game saw would depend on file names.
        Entry& first = it->second;
        ContentError error{file, FieldOf(element, "id"),
                           "duplicate key '" + key + "', also defined in " + first.file};
        first.errors.Add(error);
        logged.Add(std::move(error));
        first.state = State::Failed;
        first.document.reset();
        return;
    }
    Entry& entry = db.entries[key];
    entry.id = id;
    entry.file = file;
    entry.document = std::move(document);
    entry.element = element;
    if (parseErrors != nullptr) {
        entry.errors = *parseErrors;
        entry.state = State::Failed;
    }
}

bool IsMultiAssetFile(const nlohmann::json& root) {
    return root.is_object() && root.contains("assets") && !root.contains("type");
}

void IndexFile(Database& db, const std::filesystem::path& path, ContentErrors& logged) {
    const std::filesystem::path relative = path.lexically_relative(db.folder);
    const std::string kind = relative.parent_path().generic_string();
    const std::string file = path.string();
    auto document = std::make_shared<nlohmann::json>();
    ContentErrors errors;
    if (!ParseJsonFile(path, *document, errors)) {
        // Kept under the key its name gives, so loading it reports why.
        AddEntry(db, kind, relative.stem().string(), file, nullptr, -1, &errors, logged);
        return;
    }
    if (!IsMultiAssetFile(*document)) {
        AddEntry(db, kind, relative.stem().string(), file, document, -1, nullptr, logged);
        return;
    }
    JsonReader root(*document, file, "", errors);
    const nlohmann::json* list = root.Raw("assets");
    if (!list->is_array()) {
        root.Error("assets", "expected an array of assets");
    } else {
        for (size_t i = 0; i < list->size(); ++i) {
            const auto element = static_cast<std::ptrdiff_t>(i);
            JsonReader reader((*list)[i], file, ElementPath(element), errors);
            std::string id;
            if (reader.Required("id", id))
                AddEntry(db, kind, id, file, document, element, nullptr, logged);
        }
    }
    root.Finish();
    db.indexErrors.Merge(errors);
    logged.Merge(errors);
}

// One recursive scan, in path order so keys and duplicate reports never
// depend on the order the file system lists files in.
void EnsureIndex(bool log) {
    Database& db = D();
    if (db.indexed)
        return;
    db.indexed = true;
    std::error_code ec;
    if (!std::filesystem::is_directory(db.folder, ec))
        return;  // a load names the file it looked for
    std::vector<std::filesystem::path> files;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (std::filesystem::recursive_directory_iterator it(db.folder, options, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    if (ec)
        db.indexErrors.Add(db.folder.string(), "", "couldn't be scanned: " + ec.message());
    std::sort(files.begin(), files.end());
    ContentErrors logged;
    for (const auto& path : files)
        IndexFile(db, path, logged);
    if (ec)
        logged.Add(db.folder.string(), "", "couldn't be scanned: " + ec.message());
    if (log && !logged.Empty())
        Debug::LogError("[ERROR] Definitions have errors:\n" + logged.ToString());
}

void LogFailure(std::string_view key, const ContentErrors& errors) {
    const char* separator = errors.Count() > 1 ? ":\n" : ": ";
    Debug::LogError("[ERROR] Asset '" + std::string(key) + "' couldn't be loaded" + separator +
                    errors.ToString());
}

}  // namespace

void AssetDatabase::Identify(ScriptableObject& asset, std::string name, std::string key) {
    asset.m_name = std::move(name);
    asset.m_key = std::move(key);
}

void AssetDatabase::SetDefinitionsFolder(const std::filesystem::path& folder) {
    Reset();
    D().folder = folder;
}

const std::filesystem::path& AssetDatabase::DefinitionsFolder() {
    return D().folder;
}

namespace {
// Reads the entry's node into a new asset; null, with the errors added, when
// anything about it is wrong.
std::unique_ptr<ScriptableObject> ReadEntry(Entry& entry, ContentErrors& errors,
                                            void (*identify)(ScriptableObject&, std::string,
                                                             std::string),
                                            const std::string& key) {
    const nlohmann::json& node =
        entry.element < 0 ? *entry.document
                          : (*entry.document)["assets"][static_cast<size_t>(entry.element)];
    JsonReader reader(node, entry.file, ElementPath(entry.element), errors);
    if (entry.element >= 0) {
        std::string id;
        reader.Required("id", id);
    }
    if (!reader.Required("type", entry.typeName))
        return nullptr;
    std::unique_ptr<ScriptableObject> asset = AssetTypeRegistry::Create(entry.typeName);
    if (asset == nullptr) {
        // Not finished: every other field would only be reported as unknown.
        reader.Error("type", "unknown asset type '" + entry.typeName + "'");
        return nullptr;
    }
    identify(*asset, entry.id, key);
    asset->Deserialize(reader);
    if (!reader.Finish())
        return nullptr;
    return asset;
}
}  // namespace

const ScriptableObject* AssetDatabase::LoadAny(std::string_view key, ContentErrors* errors) {
    ContentErrors local;
    ContentErrors& errs = errors != nullptr ? *errors : local;
    const ScriptableObject* result = nullptr;
    if (!AssetReference::IsValidKey(key)) {
        errs.Add("", "", std::string("'").append(key).append("' is not a valid asset key"));
    } else {
        EnsureIndex(true);
        Database& db = D();
        auto it = db.entries.find(key);
        if (it == db.entries.end()) {
            errs.Add((db.folder / (std::string(key) + ".json")).string(), "",
                     "no definition '" + std::string(key) +
                         "' (no such file, nor listed by a file of its kind)");
        } else {
            Entry& entry = it->second;
            switch (entry.state) {
                case State::Loaded:
                    result = entry.asset.get();
                    break;
                case State::Failed:
                    errs.Merge(entry.errors);
                    break;
                case State::Loading:
                    // Asked for again from its own Deserialize or OnLoaded, or from
                    // an asset those load: the cycle is reported, not followed.
                    errs.Add(
                        entry.file, ElementPath(entry.element),
                        "'" + it->first + "' is referenced while it loads (a reference cycle)");
                    break;
                case State::Unloaded: {
                    entry.state = State::Loading;
                    ContentErrors found;
                    std::unique_ptr<ScriptableObject> asset =
                        ReadEntry(entry, found, &Identify, it->first);
                    if (asset != nullptr)
                        asset->OnLoaded();
                    entry.document.reset();
                    if (asset != nullptr) {
                        entry.asset = std::move(asset);
                        entry.state = State::Loaded;
                        result = entry.asset.get();
                    } else {
                        entry.errors = found;
                        entry.state = State::Failed;
                    }
                    errs.Merge(found);
                    break;
                }
            }
        }
    }
    if (result == nullptr && errors == nullptr)
        LogFailure(key, local);
    return result;
}

void AssetDatabase::ReportWrongType(const ScriptableObject& asset, const std::type_info& wanted,
                                    ContentErrors* errors) {
    const std::string& registered = AssetTypeRegistry::NameOf(std::type_index(wanted));
    const std::string wantedName = registered.empty() ? wanted.name() : registered;
    auto it = D().entries.find(asset.key());
    const std::string file = it != D().entries.end() ? it->second.file : std::string();
    const std::string actual = it != D().entries.end() ? it->second.typeName : std::string("?");
    const std::ptrdiff_t element = it != D().entries.end() ? it->second.element : -1;
    ContentError error{file, element < 0 ? std::string("type") : FieldOf(element, "type"),
                       "'" + asset.key() + "' is a " + actual + ", not a " + wantedName};
    if (errors != nullptr) {
        errors->Add(std::move(error));
    } else {
        ContentErrors local;
        local.Add(std::move(error));
        LogFailure(asset.key(), local);
    }
}

bool AssetDatabase::Exists(std::string_view key) {
    EnsureIndex(true);
    return D().entries.count(key) > 0;
}

std::vector<std::string> AssetDatabase::Keys(std::string_view kindPrefix) {
    EnsureIndex(true);
    while (kindPrefix.ends_with('/'))
        kindPrefix.remove_suffix(1);
    std::vector<std::string> out;
    const auto& entries = D().entries;
    if (kindPrefix.empty()) {
        for (const auto& [key, entry] : entries)
            out.push_back(key);
        return out;
    }
    // "items" covers "items/Axe" and "items/weapons/Axe", not "itemsets/X".
    const std::string prefix = std::string(kindPrefix) + "/";
    for (auto it = entries.lower_bound(prefix);
         it != entries.end() && it->first.starts_with(prefix); ++it) {
        out.push_back(it->first);
    }
    return out;
}

bool AssetDatabase::ValidateAll(ContentErrors& errors) {
    EnsureIndex(false);
    const size_t before = errors.Count();
    errors.Merge(D().indexErrors);
    for (const auto& [key, entry] : D().entries)
        LoadAny(key, &errors);
    return errors.Count() == before;
}

// A new run indexes the definitions folder afresh: content written or changed
// since the last run is read, and no asset a run added by hand is left.
REGISTER_RUN_STATE_RESET(AssetDatabase::Reset);

void AssetDatabase::Reset() {
    Database& db = D();
    for (auto& [key, entry] : db.entries) {
        if (entry.asset != nullptr)
            db.retired.push_back(std::move(entry.asset));
    }
    db.entries.clear();
    db.indexErrors = ContentErrors();
    db.indexed = false;
}

}  // namespace platform
