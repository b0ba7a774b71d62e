// A loaded scene: its name, its root game objects. `Scene` is a small handle
// that reads as invalid once the scene is unloaded.
#pragma once

#include <string>
#include <vector>

namespace platform {

class GameObject;

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : m_handle(handle) {}

    int handle() const { return m_handle; }
    bool IsValid() const;
    bool isLoaded() const;
    const std::string& name() const;
    const std::string& path() const;
    int rootCount() const;
    // The scene's place on the build list; -1 for a scene made at run time
    // or not on the list.
    int buildIndex() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    bool operator==(const Scene&) const = default;

private:
    int m_handle = 0;
};

}  // namespace platform
