/*
 * Records rendering work as plain command values and replays it into a camera's plan. Recording
 * methods append through Add; matrices and vector arrays go into side lists of the buffer, and the
 * command keeps an index into them. ExecuteCommandBuffer copies the commands into the plan, tagged
 * with the current pass, and applies global values and keywords at that moment, so global state
 * follows the order of execution rather than of recording. The plan's query methods then scan
 * those copies. The buffer pool and the global arrays are shared statics that a run-state reset
 * empties.
 */
#include "platform/render/CommandBuffer.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/RunState.h"

namespace platform {

// The reference points into m_commands, so it holds only until the next Add, which may reallocate.
// Callers fill in the remaining fields at once.
RenderCommand& CommandBuffer::Add(RenderCommandType type, int nameId) {
    RenderCommand& command = m_commands.emplace_back();
    command.type = type;
    command.nameId = nameId;
    return command;
}

void CommandBuffer::GetTemporaryRT(int nameId, const RenderTextureDescriptor& descriptor,
                                   FilterMode filter) {
    RenderCommand& command = Add(RenderCommandType::GetTemporaryRT, nameId);
    command.descriptor = descriptor;
    command.filter = filter;
}

void CommandBuffer::ReleaseTemporaryRT(int nameId) {
    Add(RenderCommandType::ReleaseTemporaryRT, nameId);
}

void CommandBuffer::SetRenderTarget(RenderTargetIdentifier colour, RenderTargetIdentifier depth) {
    RenderCommand& command = Add(RenderCommandType::SetRenderTarget, colour.nameId);
    command.destination = colour;
    command.depth = depth;
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
                         const Material* material, int pass) {
    RenderCommand& command = Add(RenderCommandType::Blit, destination.nameId);
    command.source = source;
    command.destination = destination;
    command.material = material;
    // Without a material the pass is dropped: a null material with pass 2 records -1, so a plain
    // copy has one form.
    command.shaderPass = material != nullptr ? pass : -1;
}

void CommandBuffer::SetGlobalTexture(int nameId, RenderTargetIdentifier target) {
    Add(RenderCommandType::SetGlobalTexture, nameId).source = target;
}

void CommandBuffer::SetGlobalFloat(int nameId, float value) {
    Add(RenderCommandType::SetGlobalFloat, nameId).value = Vector4(value, 0.0f, 0.0f, 0.0f);
}

void CommandBuffer::SetGlobalVector(int nameId, const Vector4& value) {
    Add(RenderCommandType::SetGlobalVector, nameId).value = value;
}

void CommandBuffer::SetGlobalMatrix(int nameId, const Matrix4x4& value) {
    // The matrix waits beside the commands; the command keeps its index.
    Add(RenderCommandType::SetGlobalMatrix, nameId).shaderPass =
        static_cast<int>(m_matrices.size());
    // The index was taken before this push: with two matrices held, the command keeps 2 and the
    // new matrix lands in slot 2.
    m_matrices.push_back(value);
}

void CommandBuffer::SetGlobalVectorArray(int nameId, std::span<const Vector4> values) {
    Add(RenderCommandType::SetGlobalVectorArray, nameId).shaderPass =
        static_cast<int>(m_arrayCount);
    // Slots from m_arrayCount on are left over from before a Clear and are overwritten in place.
    // After three arrays and a Clear, the next array goes into slot 0 while the list still holds
    // three; it grows only once no spare slot is left.
    if (m_arrayCount == m_arrays.size())
        m_arrays.emplace_back();
    m_arrays[m_arrayCount++].assign(values.begin(), values.end());
}

void CommandBuffer::EnableShaderKeyword(std::string_view keyword) {
    // The command has no string field, so the keyword travels as a property id and is turned back
    // into its name on execution.
    Add(RenderCommandType::EnableKeyword, Shader::PropertyToID(keyword));
}

void CommandBuffer::DisableShaderKeyword(std::string_view keyword) {
    Add(RenderCommandType::DisableKeyword, Shader::PropertyToID(keyword));
}

void CommandBuffer::Draw(int nameId, int layerMask, bool opaque) {
    RenderCommand& command = Add(RenderCommandType::Draw, nameId);
    command.layerMask = layerMask;
    command.opaque = opaque;
}

void CommandBuffer::SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
    // One index stands for two neighbouring slots: with three matrices held, the view goes to 3
    // and the projection to 4. The order of the two pushes must stay as it is.
    Add(RenderCommandType::SetViewProjectionMatrices, 0).shaderPass =
        static_cast<int>(m_matrices.size());
    m_matrices.push_back(view);
    m_matrices.push_back(projection);
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor,
                                      const Vector4& backgroundColor) {
    RenderCommand& command = Add(RenderCommandType::ClearRenderTarget, 0);
    command.clearDepth = clearDepth;
    command.clearColor = clearColor;
    command.value = backgroundColor;
}

void CommandBuffer::SetInvertCulling(bool invert) {
    Add(RenderCommandType::SetInvertCulling, 0).opaque = invert;
}

namespace {
std::unordered_map<int, std::vector<Vector4>>& Arrays() {
    static std::unordered_map<int, std::vector<Vector4>> arrays;
    return arrays;
}
REGISTER_RUN_STATE_RESET(GlobalVectorArrays::Reset);
}  // namespace

std::span<const Vector4> GlobalVectorArrays::Get(int nameId) {
    // Looks up with find because operator[] would add an empty entry for each unknown id. The
    // returned span views the stored vector, so a later Set of the same id, or a Reset, can leave
    // it dangling.
    const auto found = Arrays().find(nameId);
    return found != Arrays().end() ? std::span<const Vector4>(found->second)
                                   : std::span<const Vector4>();
}

void GlobalVectorArrays::Set(int nameId, std::span<const Vector4> values) {
    // Replaces the whole array, length included: setting 4 values over 16 leaves 4.
    Arrays()[nameId].assign(values.begin(), values.end());
}

void GlobalVectorArrays::Reset() {
    Arrays().clear();
}

namespace {
struct Pool {
    // A buffer is owned by one of the two lists at a time; callers hold bare pointers.
    std::vector<std::unique_ptr<CommandBuffer>> free;
    std::vector<std::unique_ptr<CommandBuffer>> taken;
};
Pool& P() {
    static Pool pool;
    return pool;
}
// Buffers still taken are destroyed too, so a pointer obtained before the reset must not be used
// after it.
REGISTER_RUN_STATE_RESET([] {
    P().free.clear();
    P().taken.clear();
});
}  // namespace

CommandBuffer* CommandBufferPool::Get(std::string_view name) {
    Pool& pool = P();
    // Growing the empty list first guarantees that back() below has a buffer to move.
    if (pool.free.empty())
        pool.free.push_back(std::make_unique<CommandBuffer>());
    pool.taken.push_back(std::move(pool.free.back()));
    pool.free.pop_back();
    CommandBuffer* buffer = pool.taken.back().get();
    buffer->SetName(name);
    return buffer;
}

// Searches the taken list by address, so null or a buffer already back in the free list matches
// nothing and is ignored.
void CommandBufferPool::Release(CommandBuffer* buffer) {
    Pool& pool = P();
    for (size_t i = 0; i < pool.taken.size(); ++i) {
        if (pool.taken[i].get() == buffer) {
            buffer->Clear();
            pool.free.push_back(std::move(pool.taken[i]));
            // The move above left a null slot here; erasing it shifts the later entries down, and
            // the loop ends before using a stale index.
            pool.taken.erase(pool.taken.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

std::vector<std::string> CameraPlan::PassNames() const {
    std::vector<std::string> names;
    names.reserve(passes.size());
    for (const PlannedPass& pass : passes)
        names.push_back(pass.name);
    return names;
}

// The result points into the plan's commands, so it is good only until more commands are recorded
// or the plan is cleared. The same goes for the pointers from Commands.
const RenderTextureDescriptor* CameraPlan::FindTarget(std::string_view name) const {
    for (const RenderCommand& command : commands) {
        if (command.type == RenderCommandType::GetTemporaryRT &&
            Shader::PropertyName(command.nameId) == name)
            return &command.descriptor;
    }
    return nullptr;
}

std::vector<const RenderCommand*> CameraPlan::Commands(RenderCommandType type) const {
    std::vector<const RenderCommand*> out;
    for (const RenderCommand& command : commands) {
        if (command.type == type)
            out.push_back(&command);
    }
    return out;
}

std::vector<int> CameraPlan::MaterialPasses() const {
    std::vector<int> out;
    for (const RenderCommand& command : commands) {
        // Plain copies are left out. A -1 in the result therefore means a material blit recorded
        // with pass -1.
        if (command.type == RenderCommandType::Blit && command.material != nullptr)
            out.push_back(command.shaderPass);
    }
    return out;
}

// Scans to the end instead of stopping at the first match, so the latest binding wins: bound to
// one target and then another, the property yields the second. With no match, target stays as the
// caller passed it.
bool CameraPlan::GlobalTexture(std::string_view property, RenderTargetIdentifier& target) const {
    bool found = false;
    for (const RenderCommand& command : commands) {
        if (command.type == RenderCommandType::SetGlobalTexture &&
            Shader::PropertyName(command.nameId) == property) {
            target = command.source;
            found = true;
        }
    }
    return found;
}

void ScriptableRenderContext::BeginPass(std::string_view name, int event) {
    // The size before the append is the new pass's index: the third pass gets 2.
    m_pass = static_cast<int>(m_plan->passes.size());
    PlannedPass& pass = m_plan->passes.emplace_back();
    pass.name.assign(name.data(), name.size());
    pass.event = event;
}

void ScriptableRenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    for (const RenderCommand& command : buffer.m_commands) {
        // The buffer is left untouched, so executing it twice records its commands twice.
        RenderCommand& recorded = m_plan->commands.emplace_back(command);
        recorded.passIndex = m_pass;
        switch (command.type) {
            case RenderCommandType::SetGlobalTexture:
                Shader::SetGlobalTextureTarget(command.nameId, command.source.nameId);
                break;
            case RenderCommandType::SetGlobalFloat:
                Shader::SetGlobalFloat(command.nameId, command.value.x);
                break;
            case RenderCommandType::SetGlobalVector:
                Shader::SetGlobalVector(command.nameId, command.value);
                break;
            case RenderCommandType::SetGlobalMatrix:
                // Here shaderPass is a slot in this buffer's side list, not a shader pass. The
                // plan's copy keeps only that number, not the matrix itself.
                Shader::SetGlobalMatrix(command.nameId,
                                        buffer.m_matrices[static_cast<size_t>(command.shaderPass)]);
                break;
            case RenderCommandType::SetGlobalVectorArray:
                GlobalVectorArrays::Set(command.nameId,
                                        buffer.m_arrays[static_cast<size_t>(command.shaderPass)]);
                break;
            case RenderCommandType::EnableKeyword:
                Shader::EnableKeyword(Shader::PropertyName(command.nameId));
                break;
            case RenderCommandType::DisableKeyword:
                Shader::DisableKeyword(Shader::PropertyName(command.nameId));
                break;
            // The other types, such as draws, blits and target changes, have no global effect and
            // exist only as plan entries.
            default:
                break;
        }
    }
}

}  // namespace platform
