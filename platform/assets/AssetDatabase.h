// The definition assets of the game by key, loaded synchronously from the
// definitions folder. A file "<kind>/<id>.json" holds one asset:
//
//   { "type": "ItemSO", "damage": 12 }
//
// and any other "<kind>/<file>.json" may hold several:
//
//   { "assets": [ { "id": "Axe", "type": "ItemSO", "damage": 12 }, ... ] }
//
// Either way an asset's key is "<kind>/<id>", the kind being the folder path
// below the definitions folder ("items/weapons/Axe").
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/assets/ScriptableObject.h"

namespace platform {

class ContentErrors;

class AssetDatabase {
public:
    // Default "assets/definitions". Setting it drops the index and the cache.
    static void SetDefinitionsFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& DefinitionsFolder();

    // The asset, parsed once and cached: the database owns it for the
    // program's life, so the address stays valid. Null when it is missing,
    // broken, not a T or of an unregistered type; the errors, naming the file
    // and the field, are added to `errors`, or logged when none is given.
    template <class T>
    static const T* Load(std::string_view key, ContentErrors* errors = nullptr) {
        static_assert(std::is_base_of_v<ScriptableObject, T>);
        const ScriptableObject* asset = LoadAny(key, errors);
        if (asset == nullptr)
            return nullptr;
        const T* typed = dynamic_cast<const T*>(asset);
        if (typed == nullptr)
            ReportWrongType(*asset, typeid(T), errors);
        return typed;
    }
    static const ScriptableObject* LoadAny(std::string_view key, ContentErrors* errors = nullptr);

    // Whether the key is indexed (whether or not its file is valid).
    static bool Exists(std::string_view key);
    // The keys of the kind and of the kinds below it, sorted; "" gives all.
    static std::vector<std::string> Keys(std::string_view kindPrefix);
    // Every asset of Keys(kindPrefix) that is a T; others of the kind are
    // skipped, broken ones logged and skipped.
    template <class T>
    static std::vector<const T*> LoadAll(std::string_view kindPrefix) {
        static_assert(std::is_base_of_v<ScriptableObject, T>);
        std::vector<const T*> out;
        for (const std::string& key : Keys(kindPrefix)) {
            if (const T* typed = dynamic_cast<const T*>(LoadAny(key)))
                out.push_back(typed);
        }
        return out;
    }

    // Loads every indexed asset, adding every error of the folder (index
    // errors and duplicate keys included) to `errors` instead of the log.
    // True when there was none.
    static bool ValidateAll(ContentErrors& errors);

    // Forgets the index and the cache; Engine::Reset runs it, so each run
    // reads its content afresh. Assets loaded before stay allocated, so
    // pointers still held elsewhere do not dangle.
    static void Reset();

private:
    // Names an asset being read; here because only the database may.
    static void Identify(ScriptableObject& asset, std::string name, std::string key);
    static void ReportWrongType(const ScriptableObject& asset, const std::type_info& wanted,
                                ContentErrors* errors);
};

}  // namespace platform
