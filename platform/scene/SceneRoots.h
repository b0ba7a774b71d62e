// Engine-internal: which root game objects belong to which scene.
#pragma once

namespace platform {

class GameObject;

class SceneRoots {
public:
    // The scene that new game objects join.
    static int ActiveHandle();
    static void Add(GameObject* root, int sceneHandle);
    static void Remove(GameObject* root);
    static int DontDestroyOnLoadHandle();
};

}  // namespace platform
