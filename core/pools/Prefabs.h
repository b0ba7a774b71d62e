// Object templates as objects the game can hold, inspect and copy, the way the
// engine's template objects are held: one prefab per template, an unwoken copy
// parked under an inactive root that lives across scene loads. Pools, the
// asset loader and the effect manager take prefabs wherever they are given a
// template object. A prefab is read-only: change its copies, never the prefab,
// since copies are made from the template, not from the prefab.
#pragma once

#include <memory>
#include <string_view>

namespace platform {
class GameObject;
class ObjectTemplate;
class Transform;
}  // namespace platform

namespace game {

class Prefabs {
public:
    // The prefab of the template, made on first use; null, with the errors
    // logged, when the template does not instantiate.
    static platform::GameObject* Get(const std::shared_ptr<const platform::ObjectTemplate>& tmpl);
    // Loads the template by id first; null with the error logged when missing.
    static platform::GameObject* Get(std::string_view templateId);

    // A prefab made by Get (not one of its children, not a scene object).
    static bool IsPrefab(const platform::GameObject* object);
    // The template a prefab was made from; null for anything else.
    static std::shared_ptr<const platform::ObjectTemplate> TemplateOf(
        const platform::GameObject* prefab);

    // A new live copy under `parent` (or in the active scene), woken like any
    // template instance. Null when `prefab` is no prefab ("[ERROR] ..." logged)
    // or the template fails to instantiate.
    static platform::GameObject* Instantiate(const platform::GameObject* prefab,
                                             platform::Transform* parent = nullptr);
};

}  // namespace game
