// Engine-internal: the bookkeeping behind the lifecycle calls (which
// components get Update, which wait for Start, which objects wait to be
// destroyed). Game code never includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class Object;
class Component;
class GameObject;

class Lifecycle {
public:
    static GameObject* CreateGameObject(std::string_view name, bool active);
    static void OnComponentAttached(Component* c);
    // Recomputes activeInHierarchy below `go` and makes the matching calls.
    static void RefreshHierarchy(GameObject* go);
    static void SetComponentEnabled(Component* c, bool enabled);
    static void SetUpdateSleeping(Component* c, bool sleeping);

    static void QueueDestroy(Object* obj, double dueTime);
    static void DestroyImmediate(Object* obj);
    // Destroys what is due; runs until nothing more was queued.
    static void ProcessDestroys(double now);
    static void DestroyAllObjects();

    static void FlushStarts();
    static void CallFixedUpdate();
    static void CallUpdate();
    static void CallLateUpdate();
    static void ForEachBehaviour(const std::function<void(Component*)>& fn);

    static size_t GameObjectCount();

private:
    static void EnableCall(Component* c);
    static void DisableCall(Component* c);
    template <class Fn>
    static void ForEachRunning(uint8_t phase, Fn&& fn);
    static void DestroyTree(GameObject* go);
    static void DestroyComponent(Component* c);
};

}  // namespace platform
