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
    // No texture at all: a draw with no input.
    static constexpr RenderTargetIdentifier None() { return {-1}; }
    bool isCameraTarget() const { return nameId == 0; }
    // The target's name, "CameraTarget" or "None".
    std::string_view name() const {
        if (nameId == 0)
            return "CameraTarget";
        return nameId < 0 ? std::string_view("None") : Shader::PropertyName(nameId);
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
