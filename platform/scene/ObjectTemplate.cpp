#include "platform/scene/ObjectTemplate.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectArena.h"
#include "platform/scene/ObjectBuilder.h"

namespace platform {

struct ObjectTemplate::Data {
    nlohmann::json root;
    // What the last instance's objects took: the next one's block is cut to it.
    size_t instanceBytes = 0;
};

namespace {
struct Cache {
    std::filesystem::path folder = "assets/templates";
    std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> loaded;
};
Cache& C() {
    static Cache c;
    return c;
}
}  // namespace

ObjectTemplate::ObjectTemplate(std::string id, std::filesystem::path path,
                               std::unique_ptr<Data> data)
    : m_id(std::move(id)), m_path(std::move(path)), m_data(std::move(data)) {}

ObjectTemplate::~ObjectTemplate() = default;

const nlohmann::json& ObjectTemplate::DataRoot() const {
    return m_data->root;
}

void ObjectTemplate::SetTemplatesFolder(const std::filesystem::path& folder) {
    C().folder = folder;
    C().loaded.clear();
}

const std::filesystem::path& ObjectTemplate::TemplatesFolder() {
    return C().folder;
}

void ObjectTemplate::ClearCache() {
    C().loaded.clear();
}

std::shared_ptr<const ObjectTemplate> ObjectTemplate::Load(std::string_view id,
                                                           ContentErrors* errors) {
    auto& c = C();
    if (auto it = c.loaded.find(id); it != c.loaded.end())
        return it->second;
    ContentErrors local;
    ContentErrors& errs = errors != nullptr ? *errors : local;
    if (id.empty() || id.find("..") != std::string_view::npos) {
        errs.Add({std::string(id), "", "invalid template id"});
        if (errors == nullptr)
            Debug::LogError("[ERROR] " + local.ToString());
        return nullptr;
    }
    std::filesystem::path path = c.folder / (std::string(id) + ".json");
    auto data = std::make_unique<Data>();
    if (!ParseJsonFile(path, data->root, errs)) {
        if (errors == nullptr)
            Debug::LogError("[ERROR] Template couldn't be loaded: " + local.ToString());
        return nullptr;
    }
    auto tmpl = std::make_shared<const ObjectTemplate>(std::string(id), path, std::move(data));
    c.loaded.emplace(std::string(id), tmpl);
    return tmpl;
}

GameObject* ObjectTemplate::Instantiate(Transform* parent, ContentErrors& errors) const {
    JsonReader reader(m_data->root, m_path.string(), "", errors);
    bool wantsActive = true;
    GameObject* go = nullptr;
    size_t bytes = 0;
    {
        // One instance's game objects, transforms and components lie together.
        ObjectArena::Scope arena(m_data->instanceBytes);
        go = ObjectBuilder::BuildStaged(reader, nullptr, wantsActive);
        bytes = arena.BytesUsed();
    }
    bool ok = reader.Finish() && go != nullptr;
    if (!ok) {
        ObjectBuilder::Discard(go);
        return nullptr;
    }
    m_data->instanceBytes = bytes;
    if (parent != nullptr)
        go->transform()->SetParent(parent, false);
    go->SetActive(wantsActive);
    return go;
}

GameObject* ObjectTemplate::Instantiate(Transform* parent) const {
    ContentErrors errors;
    GameObject* go = Instantiate(parent, errors);
    if (go == nullptr) {
        Debug::LogError("[ERROR] Template '" + m_id + "' couldn't be instantiated:\n" +
                        errors.ToString());
    }
    return go;
}

GameObject* ObjectTemplate::Instantiate(const Vector3& position, const Quaternion& rotation,
                                        Transform* parent) const {
    GameObject* go = Instantiate(parent);
    if (go != nullptr)
        go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

GameObject* Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
    return tmpl.Instantiate(parent);
}

GameObject* Instantiate(const ObjectTemplate& tmpl, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    return tmpl.Instantiate(position, rotation, parent);
}

GameObject* Instantiate(std::string_view templateId, Transform* parent) {
    auto tmpl = ObjectTemplate::Load(templateId);
    return tmpl ? tmpl->Instantiate(parent) : nullptr;
}

}  // namespace platform
