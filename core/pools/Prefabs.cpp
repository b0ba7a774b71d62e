/*
 * Keeps one parked prefab per object template and answers whether a given object is such a prefab.
 * Get fills two maps under a shared inactive root, and the queries and the copying go through
 * Find, which walks from instance id to template id to entry. Copies are made from the template
 * held in the entry, so the prefab serves as the key and is not cloned.
 */
#include "core/pools/Prefabs.h"

#include <map>
#include <string>
#include <unordered_map>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"

namespace game {
namespace {

// Shares ownership of the template, so copies can still be made after the caller lets go of it.
// The prefab is held by handle only, because its lifetime belongs to the engine.
struct Entry {
    std::shared_ptr<const platform::ObjectTemplate> tmpl;
    platform::Ref<platform::GameObject> prefab;
};

// The two maps mirror each other: Get adds to both, and Root clears both when the root is gone.
struct Registry {
    platform::Ref<platform::GameObject> root;
    std::map<std::string, Entry, std::less<>> byTemplateId;
    std::unordered_map<int, std::string> templateIdByPrefab;  // by instance id
};

Registry& R() {
    static Registry r;
    return r;
}

// The inactive root that keeps prefabs asleep. An engine reset destroys it,
// and with it every prefab, so the registry starts over.
platform::Transform* Root() {
    // Get calls this before it reads the maps, so that entries whose prefabs died with an old root
    // are dropped first.
    Registry& r = R();
    if (platform::GameObject* root = r.root.Get())
        return root->transform();
    r.byTemplateId.clear();
    r.templateIdByPrefab.clear();
    platform::GameObject* root = platform::GameObject::Create("Prefabs");
    root->SetActive(false);
    platform::GameObject::DontDestroyOnLoad(root);
    r.root = root;
    return root->transform();
}

const Entry* Find(const platform::GameObject* prefab) {
    if (prefab == nullptr)
        return nullptr;
    Registry& r = R();
    // With the root gone, the maps hold leftovers until the next Get clears them, so nothing
    // counts as a prefab.
    if (!r.root)
        return nullptr;
    auto id = r.templateIdByPrefab.find(prefab->GetInstanceID());
    if (id == r.templateIdByPrefab.end())
        return nullptr;
    auto entry = r.byTemplateId.find(id->second);
    // An id can outlive its prefab: when the object was destroyed elsewhere, Get replaces the
    // entry but has no old object to ask for its id. Comparing the object itself rejects such a
    // leftover.
    if (entry == r.byTemplateId.end() || entry->second.prefab.Get() != prefab)
        return nullptr;
    return &entry->second;
}

}  // namespace

platform::GameObject* Prefabs::Get(const std::shared_ptr<const platform::ObjectTemplate>& tmpl) {
    if (!tmpl)
        return nullptr;
    platform::Transform* root = Root();
    Registry& r = R();
    auto it = r.byTemplateId.find(tmpl->id());
    if (it != r.byTemplateId.end()) {
        // The same template again; a reloaded one (its cache was cleared)
        // replaces the old prefab.
        if (it->second.tmpl == tmpl && it->second.prefab)
            return it->second.prefab.Get();
        if (platform::GameObject* old = it->second.prefab.Get()) {
            // Unlinked before the destroy call, so the old object stops counting as a prefab at
            // once.
            r.templateIdByPrefab.erase(old->GetInstanceID());
            platform::Object::Destroy(old);
        }
        r.byTemplateId.erase(it);
    }
    // The old entry is already gone here, so a failed instantiation leaves none behind and the
    // next Get tries again.
    platform::GameObject* prefab = tmpl->Instantiate(root);
    if (prefab == nullptr)
        return nullptr;
    r.byTemplateId[tmpl->id()] = Entry{tmpl, prefab};
    r.templateIdByPrefab[prefab->GetInstanceID()] = tmpl->id();
    return prefab;
}

platform::GameObject* Prefabs::Get(std::string_view templateId) {
    return Get(platform::ObjectTemplate::Load(templateId));
}

bool Prefabs::IsPrefab(const platform::GameObject* object) {
    return Find(object) != nullptr;
}

std::shared_ptr<const platform::ObjectTemplate> Prefabs::TemplateOf(
    const platform::GameObject* prefab) {
    const Entry* entry = Find(prefab);
    return entry != nullptr ? entry->tmpl : nullptr;
}

platform::GameObject* Prefabs::Instantiate(const platform::GameObject* prefab,
                                           platform::Transform* parent) {
    const Entry* entry = Find(prefab);
    if (entry == nullptr) {
        platform::Debug::LogError("[ERROR] Can't copy " +
                                  (prefab != nullptr ? prefab->name() : std::string("null")) +
                                  ": only prefabs made from an object template can be copied.");
        return nullptr;
    }
    return entry->tmpl->Instantiate(parent);
}

}  // namespace game
