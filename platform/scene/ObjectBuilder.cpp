#include "platform/scene/ObjectBuilder.h"

#include <nlohmann/json.hpp>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"

namespace platform {
namespace {

constexpr int kMaxDepth = 64;  // guards against a template that includes itself

void ReadTransformAndFlags(JsonReader& r, GameObject* go, bool& wantsActive) {
    std::string name = go->name();
    if (r.Optional("name", name))
        go->SetName(name);
    for (auto& c : go->components())
        c->SetName(go->name());
    r.Optional("active", wantsActive);
    int layer = go->layer();
    if (r.Optional("layer", layer)) {
        if (layer < 0 || layer > 31) {
            r.Error("layer", "expected a layer between 0 and 31");
        } else {
            go->SetLayer(layer);
        }
    }
    std::string tag = go->tag();
    if (r.Optional("tag", tag))
        go->SetTag(tag);
    Transform* t = go->transform();
    Vector3 position = t->localPosition();
    if (r.Optional("position", position))
        t->SetLocalPosition(position);
    Quaternion rotation = t->localRotation();
    if (r.Optional("rotation", rotation))
        t->SetLocalRotation(rotation);
    Vector3 scale = t->localScale();
    if (r.Optional("scale", scale))
        t->SetLocalScale(scale);
}

}  // namespace

GameObject* ObjectBuilder::BuildStaged(JsonReader& r, Transform* parent, bool& wantsActive,
                                       int depth) {
    if (depth > kMaxDepth) {
        r.Error("", "objects nested too deep (a template that includes itself?)");
        return nullptr;
    }
    GameObject* go = nullptr;
    wantsActive = true;
    std::string templateId;
    if (r.Has("template")) {
        r.Required("template", templateId);
        auto tmpl = ObjectTemplate::Load(templateId, &r.Errors());
        if (!tmpl) {
            r.Error("template", "cannot load template '" + templateId + "'");
            return nullptr;
        }
        JsonReader inner(tmpl->DataRoot(), tmpl->path().string(), "", r.Errors());
        go = BuildStaged(inner, parent, wantsActive, depth + 1);
        inner.Finish();
        if (go == nullptr)
            return nullptr;
        ReadTransformAndFlags(r, go, wantsActive);
        return go;
    }

    // Staged inactive: the root's own flag is off until the caller wakes it;
    // children keep their flags and stay asleep under it.
    go = Lifecycle::CreateGameObject("GameObject", false);
    if (parent != nullptr)
        go->transform()->SetParent(parent, false);
    ReadTransformAndFlags(r, go, wantsActive);
    if (parent != nullptr)
        go->m_activeSelf = wantsActive;

    r.Array(
        "components",
        [&](JsonReader& cr, size_t) {
            std::string type;
            if (!cr.Required("type", type))
                return;
            std::unique_ptr<Component> c = ComponentRegistry::Create(type);
            if (!c) {
                cr.Error("type", "unknown component type '" + type + "'");
                return;
            }
            bool enabled = true;
            cr.Optional("enabled", enabled);
            Component* raw = c.get();
            raw->SetEnabled(enabled);
            go->AttachComponent(std::move(c));
            raw->Deserialize(cr);
        },
        false);

    r.Array(
        "children",
        [&](JsonReader& child, size_t) {
            bool childActive = true;
            GameObject* c = BuildStaged(child, go->transform(), childActive, depth + 1);
            if (c != nullptr)
                c->m_activeSelf = childActive;
        },
        false);
    return go;
}

void ObjectBuilder::Discard(GameObject* staged) {
    if (staged != nullptr)
        Lifecycle::DestroyImmediate(staged);
}

}  // namespace platform
