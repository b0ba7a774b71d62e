// How the render pipeline names its render targets: by the shader property
// id of the target's name ("_CameraColorTexture"), or as the camera's own
// target. Headless, a planned target is only its name and its descriptor.
#pragma once

#include <string_view>

#include "platform/render/Shader.h"

namespace platform {

struct RenderTargetIdentifier {
    // 0: the camera's own target (property ids start at 1).
    int nameId = 0;

    static constexpr RenderTargetIdentifier CameraTarget() { return {}; }
    bool isCameraTarget() const { return nameId == 0; }
    // The target's name, or "CameraTarget".
    std::string_view name() const {
        return nameId == 0 ? std::string_view("CameraTarget") : Shader::PropertyName(nameId);
    }
    bool operator==(const RenderTargetIdentifier&) const = default;
};

// A named target a renderer or pass keeps; Init once, use every frame.
struct RenderTargetHandle {
    int id = 0;

    void Init(std::string_view name) { id = Shader::PropertyToID(name); }
    RenderTargetIdentifier Identifier() const { return {id}; }
    static constexpr RenderTargetHandle CameraTarget() { return {}; }
    bool operator==(const RenderTargetHandle&) const = default;
};

}  // namespace platform
