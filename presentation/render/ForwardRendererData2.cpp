/*
 * Fills the renderer's settings from JSON and makes renderers from them. Deserialize has to run
 * before Create, because the new renderer is built from the fields as they stand at that moment.
 * Problems found on the way go to the reader's error list, so loading carries on past a bad value.
 */
#include "presentation/render/ForwardRendererData2.h"

#include <string_view>
#include <utility>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/render/StandardPasses.h"
#include "presentation/render/ForwardRenderer2.h"

namespace game {

REGISTER_ASSET(ForwardRendererData2);

namespace {
using platform::CompareFunction;
using platform::StencilOp;

// The spellings accepted in JSON, matched against the enum values by OptionalEnum. A value missing
// from a table cannot be chosen from an asset.
constexpr std::pair<std::string_view, CompareFunction> kCompare[] = {
    {"Disabled", CompareFunction::Disabled},   {"Never", CompareFunction::Never},
    {"Less", CompareFunction::Less},           {"Equal", CompareFunction::Equal},
    {"LessEqual", CompareFunction::LessEqual}, {"Greater", CompareFunction::Greater},
    {"NotEqual", CompareFunction::NotEqual},   {"GreaterEqual", CompareFunction::GreaterEqual},
    {"Always", CompareFunction::Always}};
constexpr std::pair<std::string_view, StencilOp> kOps[] = {
    {"Keep", StencilOp::Keep},
    {"Zero", StencilOp::Zero},
    {"Replace", StencilOp::Replace},
    {"IncrementSaturate", StencilOp::IncrementSaturate},
    {"DecrementSaturate", StencilOp::DecrementSaturate},
    {"Invert", StencilOp::Invert},
    {"IncrementWrap", StencilOp::IncrementWrap},
    {"DecrementWrap", StencilOp::DecrementWrap}};
}  // namespace

// Each call makes a separate renderer that the caller owns.
std::unique_ptr<platform::ScriptableRenderer> ForwardRendererData2::Create() const {
    return std::make_unique<ForwardRenderer2>(*this);
}

void ForwardRendererData2::Deserialize(platform::JsonReader& reader) {
    ScriptableRendererData::Deserialize(reader);
    std::string key;
    // An empty key is treated like a missing one: the pointer stays null and no error is reported.
    // Only a key that is given and does not load counts as a mistake.
    if (reader.Optional("postProcessData", key) && !key.empty()) {
        // The reader's own error list is passed along, so problems inside the loaded asset are
        // reported together with those of this one.
        m_postProcessData =
            platform::AssetDatabase::Load<platform::PostProcessData>(key, &reader.Errors());
        if (m_postProcessData == nullptr)
            reader.Error("postProcessData", "'" + key + "' is not post-processing data");
    }
    reader.Object(
        "shaders",
        [this](platform::JsonReader& shaders) {
            shaders.Optional("blitPS", m_shaders.blitPS);
            shaders.Optional("copyDepthPS", m_shaders.copyDepthPS);
            shaders.Optional("screenSpaceShadowPS", m_shaders.screenSpaceShadowPS);
            shaders.Optional("samplingPS", m_shaders.samplingPS);
            shaders.Optional("fallbackErrorPS", m_shaders.fallbackErrorPS);
        },
        false);
    reader.Optional("m_OpaqueLayerMask", m_OpaqueLayerMask);
    reader.Optional("m_TransparentLayerMask", m_TransparentLayerMask);
    reader.Object(
        "m_DefaultStencilState",
        [this](platform::JsonReader& stencil) {
            // Bound to the member itself, so fields absent from the JSON keep the defaults from
            // the struct: compare Always and Keep for the three operations.
            StencilStateData& s = m_DefaultStencilState;
            stencil.Optional("overrideStencilState", s.overrideStencilState);
            stencil.Optional("stencilReference", s.stencilReference);
            stencil.OptionalEnum("stencilCompareFunction", s.stencilCompareFunction, kCompare);
            stencil.OptionalEnum("passOperation", s.passOperation, kOps);
            stencil.OptionalEnum("failOperation", s.failOperation, kOps);
            stencil.OptionalEnum("zFailOperation", s.zFailOperation, kOps);
        },
        false);
}

}  // namespace game
