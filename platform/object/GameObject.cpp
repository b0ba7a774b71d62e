#include "platform/object/GameObject.h"

#include <algorithm>

#include "platform/object/Lifecycle.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRoots.h"

namespace platform {

GameObject::GameObject() = default;

GameObject::~GameObject() {
    // Components go first, the transform last, so their destructors can
    // still reach the object.
    while (m_components.size() > 1)
        m_components.pop_back();
    m_components.clear();
}

GameObject* GameObject::Create(std::string_view name) {
    return Lifecycle::CreateGameObject(name, true);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    Lifecycle::RefreshHierarchy(this);
}

Scene GameObject::scene() const {
    const Transform* t = m_transform;
    while (t->parent() != nullptr)
        t = t->parent();
    return Scene(t->gameObject()->m_sceneHandle);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    raw->m_ownTransform = m_transform;
    raw->SetName(name());
    if (raw->m_typeName.empty())
        raw->m_typeName = ComponentRegistry::NameOf(*raw);
    m_components.push_back(std::move(component));
    Lifecycle::OnComponentAttached(raw);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    std::unique_ptr<Component> c = ComponentRegistry::Create(typeName);
    if (!c)
        return nullptr;
    Component* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

namespace {
template <class Pred>
void FindAll(Pred&& pred, std::vector<GameObject*>& out, bool firstOnly) {
    for (const Scene& scene : SceneManager::LoadedScenesWithPersistent()) {
        std::vector<GameObject*> stack = scene.GetRootGameObjects();
        std::reverse(stack.begin(), stack.end());
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (!go->activeInHierarchy() || go->IsPendingDestroy())
                continue;
            if (pred(go)) {
                out.push_back(go);
                if (firstOnly)
                    return;
            }
            const auto& children = go->transform()->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back((*it)->gameObject());
        }
    }
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    std::vector<GameObject*> out;
    FindAll([&](GameObject* go) { return go->name() == name; }, out, true);
    return out.empty() ? nullptr : out.front();
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    FindAll([&](GameObject* go) { return go->CompareTag(tag); }, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    FindAll([&](GameObject* go) { return go->CompareTag(tag); }, out, false);
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (obj == nullptr)
        return;
    Transform* root = obj->transform()->root();
    GameObject* rootObject = root->gameObject();
    SceneRoots::Remove(rootObject);
    SceneRoots::Add(rootObject, SceneRoots::DontDestroyOnLoadHandle());
}

}  // namespace platform
