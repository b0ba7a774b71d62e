// Definition assets: designer data read from JSON by key ("items/Axe") and
// shared read-only by the game. Each concrete type registers itself once, in
// its .cpp file:
//
//   REGISTER_ASSET(ItemSO);
//
// and is then created by name when a definition file says "type": "ItemSO".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

class JsonReader;

class ScriptableObject {
public:
    virtual ~ScriptableObject() = default;

    // The asset id: the file name, or the "id" of an entry of a multi-asset file.
    const std::string& name() const { return m_name; }
    // "<kind>/<id>", the kind being the folder below the definitions folder.
    const std::string& key() const { return m_key; }

    // Reads the type's own fields; "type" and "id" are read already. Errors go
    // through the reader; any error discards the asset.
    virtual void Deserialize(JsonReader& reader);
    // Called once every field was read without error, before anyone sees the asset.
    virtual void OnLoaded() {}

private:
    friend class AssetDatabase;
    std::string m_name;
    std::string m_key;
};

class AssetTypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<ScriptableObject>()>;

    // False (and an error log) when the name is taken by another type.
    static bool Register(std::string_view name, std::type_index type, Factory factory);
    // Null when the name is not registered.
    static std::unique_ptr<ScriptableObject> Create(std::string_view name);
    static bool Has(std::string_view name);
    // The registered name of the type, or "".
    static const std::string& NameOf(std::type_index type);
    static std::vector<std::string> Names();
};

#define SURVIVOR_ASSET_CONCAT_INNER(a, b) a##b
#define SURVIVOR_ASSET_CONCAT(a, b) SURVIVOR_ASSET_CONCAT_INNER(a, b)

// Registers a definition asset type under its own (unqualified) name.
#define REGISTER_ASSET(Type)                                                                    \
    [[maybe_unused]] static const bool SURVIVOR_ASSET_CONCAT(s_assetRegistered_, __COUNTER__) = \
        ::platform::AssetTypeRegistry::Register(#Type, std::type_index(typeid(Type)),           \
                                                [] { return std::make_unique<Type>(); })

}  // namespace platform
