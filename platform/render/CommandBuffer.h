// The recording side of the render pipeline stand-in: command buffers that
// passes fill (temporary targets, blits through material passes, global
// shader values, keywords), the render context that executes them for the
// camera being rendered, and the plan of that camera that keeps what ran.
// Nothing is drawn; tests and benchmarks read the plan.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"

namespace platform {

class Camera;
class Renderer;
class Material;

enum class RenderCommandType {
    GetTemporaryRT,
    ReleaseTemporaryRT,
    SetRenderTarget,
    Blit,
    SetGlobalTexture,
    SetGlobalFloat,
    SetGlobalVector,
    SetGlobalMatrix,
    SetGlobalVectorArray,
    EnableKeyword,
    DisableKeyword,
    // Drawing that the plan names but does not detail: objects of a layer
    // mask and queue range, the sky, shadow casters, render-object callbacks.
    Draw,
    // The view and projection the following draws use (value unused).
    SetViewProjectionMatrices,
    // The bound target cleared: colour to `value` and/or depth (`clearColor`,
    // `clearDepth`).
    ClearRenderTarget,
    // Front and back faces swapped from here on (`opaque` holds the state),
    // as a mirrored view needs.
    SetInvertCulling,
};

struct RenderCommand {
    RenderCommandType type = RenderCommandType::Draw;
    // The target made, released, bound or written; the property, the
    // keyword (by the id of its name) or the draw's name otherwise.
    int nameId = 0;
    RenderTargetIdentifier source;
    RenderTargetIdentifier destination;
    RenderTargetIdentifier depth;
    // Blit: the material and its pass, null and -1 for a plain copy.
    const Material* material = nullptr;
    int shaderPass = -1;
    // GetTemporaryRT: what is made.
    RenderTextureDescriptor descriptor;
    FilterMode filter = FilterMode::Bilinear;
    // Float in x, or the vector.
    Vector4 value;
    // Draw: the layer mask, and whether it drew opaque objects.
    int layerMask = -1;
    bool opaque = false;
    // ClearRenderTarget: what is cleared.
    bool clearColor = false;
    bool clearDepth = false;
    // Index of the pass that recorded it in its plan's pass list; -1 when it
    // ran outside every pass (set-up of the renderer).
    int passIndex = -1;
};

class CommandBuffer {
public:
    explicit CommandBuffer(std::string_view name = {}) : m_name(name) {}

    const std::string& name() const { return m_name; }
    void SetName(std::string_view name) { m_name.assign(name.data(), name.size()); }
    const std::vector<RenderCommand>& commands() const { return m_commands; }
    // Keeps the storage, so a pooled buffer records without allocating.
    void Clear() {
        m_commands.clear();
        m_matrices.clear();
        m_arrayCount = 0;
    }

    void GetTemporaryRT(int nameId, const RenderTextureDescriptor& descriptor,
                        FilterMode filter = FilterMode::Point);
    void ReleaseTemporaryRT(int nameId);
    void SetRenderTarget(RenderTargetIdentifier colour,
                         RenderTargetIdentifier depth = RenderTargetIdentifier::CameraTarget());
    // From source into destination, with the material's pass when one is
    // given (pass -1: every pass, as the engine's blit), else a plain copy.
    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
              const Material* material = nullptr, int pass = -1);
    void SetGlobalTexture(int nameId, RenderTargetIdentifier target);
    void SetGlobalFloat(int nameId, float value);
    void SetGlobalVector(int nameId, const Vector4& value);
    void SetGlobalMatrix(int nameId, const Matrix4x4& value);
    void SetGlobalVectorArray(int nameId, std::span<const Vector4> values);
    void EnableShaderKeyword(std::string_view keyword);
    void DisableShaderKeyword(std::string_view keyword);
    // A draw the plan names: its name's id and a layer mask.
    void Draw(int nameId, int layerMask = -1, bool opaque = false);
    void SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection);
    void ClearRenderTarget(bool clearDepth, bool clearColor, const Vector4& backgroundColor);
    void SetInvertCulling(bool invert);

private:
    RenderCommand& Add(RenderCommandType type, int nameId);

    std::string m_name;
    std::vector<RenderCommand> m_commands;
    std::vector<Matrix4x4> m_matrices;  // SetGlobalMatrix values, by order
    // SetGlobalVectorArray values; the first m_arrayCount are this
    // recording's, the rest kept for their storage.
    std::vector<std::vector<Vector4>> m_arrays;
    size_t m_arrayCount = 0;
    friend class ScriptableRenderContext;
};

// The shaders' global vector arrays (light constants), as executed buffers
// set them; beside Shader's single values.
class GlobalVectorArrays {
public:
    GlobalVectorArrays() = delete;
    // Empty for an array never set.
    static std::span<const Vector4> Get(int nameId);
    static std::span<const Vector4> Get(std::string_view name) {
        return Get(Shader::PropertyToID(name));
    }
    static void Set(int nameId, std::span<const Vector4> values);
    static void Reset();
};

// Buffers taken for one piece of work and given back; a buffer given back
// is cleared and handed out again.
class CommandBufferPool {
public:
    CommandBufferPool() = delete;
    static CommandBuffer* Get(std::string_view name);
    static void Release(CommandBuffer* buffer);
};

// One pass as it ran for a camera.
struct PlannedPass {
    std::string name;
    int event = 0;
};

// What one camera's rendering did this frame, in order.
struct CameraPlan {
    const Camera* camera = nullptr;  // identifies the camera; not kept alive
    std::string cameraName;
    std::vector<PlannedPass> passes;
    std::vector<RenderCommand> commands;
    RenderTargetIdentifier colorAttachment;
    RenderTargetIdentifier depthAttachment;
    // The renderers the camera saw (its culling results), in the order they
    // were made; valid for this frame only.
    std::vector<Renderer*> visibleRenderers;

    // Convenience for readers: the names of the passes in order; the
    // temporary targets made, with their descriptors; the blits.
    std::vector<std::string> PassNames() const;
    // The descriptor of the first target of that name made, or null.
    const RenderTextureDescriptor* FindTarget(std::string_view name) const;
    bool MadeTarget(std::string_view name) const { return FindTarget(name) != nullptr; }
    // The commands of that type, in order.
    std::vector<const RenderCommand*> Commands(RenderCommandType type) const;
    // The shader passes of the blits drawn with a material, in order.
    std::vector<int> MaterialPasses() const;
    // The target last bound to the global texture, or none (nameId 0 and
    // false).
    bool GlobalTexture(std::string_view property, RenderTargetIdentifier& target) const;

    void Clear() {
        camera = nullptr;
        cameraName.clear();
        passes.clear();
        commands.clear();
        colorAttachment = {};
        depthAttachment = {};
        visibleRenderers.clear();
    }
};

// The context of one camera's rendering: executing a buffer applies its
// global values and appends its commands to the camera's plan, tagged with
// the pass that runs.
class ScriptableRenderContext {
public:
    explicit ScriptableRenderContext(CameraPlan& plan) : m_plan(&plan) {}

    void ExecuteCommandBuffer(const CommandBuffer& buffer);
    // Opens the plan's entry for a pass; what runs until the next is its.
    void BeginPass(std::string_view name, int event);
    // What runs from here on belongs to no pass.
    void EndPasses() { m_pass = -1; }
    CameraPlan& plan() { return *m_plan; }
    const CameraPlan& plan() const { return *m_plan; }
    void Submit() {}

private:
    CameraPlan* m_plan;
    int m_pass = -1;
};

}  // namespace platform
