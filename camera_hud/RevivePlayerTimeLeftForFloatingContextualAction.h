// The ring over a downed ally's revive action: its fill and colour show how
// much of the time to revive is left.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Gradient.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class DyingStep;

class RevivePlayerTimeLeftForFloatingContextualAction : public platform::Component {
public:
    // Called every frame by a running dying step; null forgets the step.
    // With a step the ring shows its time left at once.
    void SetDyingStep(const DyingStep* step);
    const DyingStep* GetDyingStep() const;
    // The border fills to `timeNormalized` and the listed images take the
    // gradient's colour there.
    void Refresh(float timeNormalized);

    void SetParts(platform::Image* border, std::vector<platform::Image*> imagesToChangeColor);
    void SetTimeLeftColor(const platform::Gradient& gradient) { m_timeLeftColor = gradient; }

    void Awake() override;
    // A full ring until a step says otherwise.
    void OnEnable() override;
    void Update() override;
    // Path "m_border", paths "m_imagesToChangeColor", the gradient
    // "m_timeLeftColor". All optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    WidgetPart<platform::Image> m_border;
    platform::Gradient m_timeLeftColor;
    std::vector<platform::Ref<platform::Image>> m_imagesToChangeColor;
    std::vector<std::string> m_imagesToChangeColorPaths;
    // The step belongs to its sequence; it is used only while the object it
    // plays on exists.
    const DyingStep* m_dyingStep = nullptr;
    platform::Ref<platform::GameObject> m_dyingStepOwner;
};

}  // namespace game
