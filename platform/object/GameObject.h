// A node of the scene: a name, a layer, a tag, an active flag, a transform
// and the components that carry the game's logic. Game objects are owned by
// the engine (their scene); code outside keeps Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/ComponentCast.h"
#include "platform/object/Object.h"

namespace platform {

class Transform;
class Scene;

class GameObject final : public Object {
public:
    // Creates an active game object at the origin in the active scene.
    static GameObject* Create(std::string_view name = "GameObject");
    ~GameObject() override;

    Transform* transform() const { return m_transform; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string_view tag) { m_tag = tag; }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    // Handle of the scene the object's root belongs to.
    Scene scene() const;

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Adds a component of a registered type by name; null when unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components) {
            if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->IsPendingDestroy())
                return t;
        }
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        AppendComponents(out);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // The first active game object of that name in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Keeps the object's root alive across single scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

    void AttachComponent(std::unique_ptr<Component> component);

private:
    friend class Transform;
    friend class Engine;
    friend class Lifecycle;
    friend class SceneManager;
    friend class ObjectBuilder;
    friend class SceneRoots;
    GameObject();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (auto& c : m_components) {
            if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->IsPendingDestroy())
                out.push_back(t);
        }
    }

    std::vector<std::unique_ptr<Component>> m_components;
    Transform* m_transform = nullptr;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    int m_sceneHandle = 0;  // of the root; children follow their root
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
};

template <class T>
T* Component::GetComponent() const {
    return m_gameObject != nullptr ? m_gameObject->GetComponent<T>() : nullptr;
}

}  // namespace platform

#include "platform/object/Transform.h"

namespace platform {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy)
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (Transform* child : m_transform->children()) {
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    CollectInChildren(out, includeInactive);
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy)
        return;
    AppendComponents(out);
    for (Transform* child : m_transform->children()) {
        child->gameObject()->CollectInChildren(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = m_transform; t != nullptr; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->m_activeInHierarchy)
            continue;
        if (T* c = go->GetComponent<T>())
            return c;
    }
    return nullptr;
}

}  // namespace platform
