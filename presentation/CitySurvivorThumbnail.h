// A survivor's portrait on a survivor screen: the cached image of the
// survivor's portrait slot when there is one; otherwise the portrait
// renderer is asked for it, and the screen hears of the model the renderer
// builds (the live model the screen shows and reads stats from).
#pragma once

#include <functional>
#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Texture.h"
#include "presentation/ObjRenderer.h"

namespace platform {
class GameObject;
}

namespace game {

class CitySurvivorData;

class CitySurvivorThumbnail : public platform::Component {
public:
    using ModelCallback = std::function<void(platform::GameObject*)>;

    // Shows the survivor's cached portrait, or asks the renderer for one:
    // the callback (may be empty) gets the model it builds, once, and the
    // finished portrait's slot becomes the survivor's. The survivor must
    // outlive the thumbnail until Close.
    void Initialize(CitySurvivorData* survivor, ModelCallback callback);
    // Forgets the survivor, the request and the callback.
    void Close();

    // The portrait shown; null while it is being rendered or without one.
    const platform::Texture* ShownImage() const { return m_shown; }
    bool IsWaitingForRenderer() const { return m_request != nullptr; }

    void Update() override;
    void OnDestroy() override { Close(); }

private:
    CitySurvivorData* m_survivor = nullptr;
    ModelCallback m_callback;
    ObjRendererRequestPtr m_request;
    bool m_modelReported = false;
    const platform::Texture* m_shown = nullptr;
};

}  // namespace game
