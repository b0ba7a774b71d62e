// Authoring data of the scatter tool that places props over a terrain: one
// record per kind of prop with its random scale and rotation rules. The game
// places nothing from them; a root empties its list when it wakes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class Texture;
class Transform;
}  // namespace platform

namespace game {

struct ScatteredObject {
    bool enable = false;
    std::string prefab;  // the object template's key
    bool isPrefab = false;
    bool isScaleOption = false;
    bool isScale = false;
    bool uniformScale = true;
    bool isScaleParticle = true;
    bool isScaleLight = true;
    float xMinScale = 0.8f, xmaxScale = 1.2f;
    float yMinScale = 0.8f, yMaxScale = 1.2f;
    float zMinScale = 0.8f, zMaxScale = 1.2f;
    bool isRotationOption = false;
    bool isRotationX = false;
    float xMinRot = -25.0f, xMaxRot = 25.0f;
    bool isRotationY = false;
    float yMinRot = -180.0f, yMaxRot = 180.0f;
    bool isRotationZ = false;
    float zMinRot = -25.0f, zMaxRot = 25.0f;
    platform::Vector3 offset;
    bool isWait2delete = false;
    bool showOption = false;
    std::shared_ptr<platform::Texture> preview;

    // With isScale a random scale (one from the x range when uniform, else
    // one per axis from its range); then each enabled rotation axis of the
    // transform's Euler angles gets a random angle from its range.
    static void ApplyRS(platform::Transform& transform, const ScatteredObject& rules);
    ScatteredObject Clone() const { return *this; }
};

class ScatterRoot : public platform::Component {
public:
    const std::vector<ScatteredObject>& Objects() const { return m_objects; }
    std::vector<ScatteredObject>& Objects() { return m_objects; }

    void Awake() override { m_objects.clear(); }

private:
    std::vector<ScatteredObject> m_objects;
};

}  // namespace game
