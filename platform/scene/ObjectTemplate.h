// Object templates: a game object hierarchy described in JSON
// ("<folder>/<id>.json"), instantiated as often as needed. Components are
// named by their registered type and read their own fields:
//
//   { "name": "Crate", "layer": 8, "position": [0, 0, 0],
//     "components": [ { "type": "Lootable", "capacity": 12 } ],
//     "children": [ { "name": "Lid" } ] }
//
// Scenes list the same object descriptions, or { "template": "Crate", ... }
// with the name, active flag, layer, tag and transform overridden.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class GameObject;
class Transform;
class ContentErrors;

class ObjectTemplate {
public:
    static void SetTemplatesFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& TemplatesFolder();

    // The parsed template, read once and cached; null when missing or not
    // valid JSON (errors added to `errors`, or logged when none is given).
    static std::shared_ptr<const ObjectTemplate> Load(std::string_view id,
                                                      ContentErrors* errors = nullptr);
    static void ClearCache();

    const std::string& id() const { return m_id; }
    const std::filesystem::path& path() const { return m_path; }

    // A new instance under `parent` (or in the active scene). Null, with the
    // errors logged, when a component or field is wrong: nothing is left
    // behind then and no component was woken.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) const;
    // As above, reporting into `errors` instead of the log.
    GameObject* Instantiate(Transform* parent, ContentErrors& errors) const;

    // The parsed description.
    const nlohmann::json& DataRoot() const;

    struct Data;
    explicit ObjectTemplate(std::string id, std::filesystem::path path, std::unique_ptr<Data> data);
    ~ObjectTemplate();

private:
    std::string m_id;
    std::filesystem::path m_path;
    std::unique_ptr<Data> m_data;
};

// Engine-style shorthands.
GameObject* Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const ObjectTemplate& tmpl, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templateId, Transform* parent = nullptr);

}  // namespace platform
