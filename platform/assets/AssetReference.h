// A reference to an asset by key, as stored in definitions and components:
// "items/Axe" names a definition asset, "templates/<id>" an object template.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string key) : m_key(std::move(key)) {}

    const std::string& RuntimeKey() const { return m_key; }
    // The key identifies the asset, so it is its GUID too (pools use it as their id).
    const std::string& AssetGUID() const { return m_key; }
    bool RuntimeKeyIsValid() const { return IsValidKey(m_key); }

    // Whether the key names an object template; the id follows the prefix.
    bool IsTemplate() const;
    std::string_view TemplateId() const;

    // Non-empty, no "..", no leading '/', and only letters, digits and "_./ -",
    // so a key can never name a file outside the content folders.
    static bool IsValidKey(std::string_view key);
    static constexpr std::string_view kTemplatePrefix = "templates/";

    bool operator==(const AssetReference&) const = default;

private:
    std::string m_key;
};

}  // namespace platform

template <>
struct std::hash<platform::AssetReference> {
    size_t operator()(const platform::AssetReference& ref) const noexcept {
        return std::hash<std::string>{}(ref.RuntimeKey());
    }
};
