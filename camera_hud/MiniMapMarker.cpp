#include "camera_hud/MiniMapMarker.h"

#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(MiniMapMarker);
REGISTER_COMPONENT(MiniMapMarkerWithArrow);

platform::Color MiniMapMarker::FlashedColor(const platform::Color& flash, bool isAdditive) const {
    const platform::Color base = m_color;
    const platform::Image* icon = Icon();
    if (isAdditive) {
        const float alpha = icon != nullptr ? icon->color().a : base.a;
        return {base.r + 2.0f * flash.r, base.g + 2.0f * flash.g, base.b + 2.0f * flash.b,
                alpha + flash.a};
    }
    const float t = platform::Mathf::Clamp01(flash.a);
    return {platform::Mathf::LerpUnclamped(base.r, flash.r, t),
            platform::Mathf::LerpUnclamped(base.g, flash.g, t),
            platform::Mathf::LerpUnclamped(base.b, flash.b, t), base.a};
}

void MiniMapMarker::Flash(const platform::Color& flash, bool isAdditive) {
    if (platform::Image* icon = Icon())
        icon->SetColor(FlashedColor(flash, isAdditive));
}

void MiniMapMarker::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

void MiniMapMarkerWithArrow::ResolveParts() {
    MiniMapMarker::ResolveParts();
    ForEachPart(game::PartResolver(*this));
}

void MiniMapMarkerWithArrow::Flash(const platform::Color& flash, bool isAdditive) {
    platform::Image* icon = Icon();
    if (icon == nullptr)
        return;
    platform::Color flashed = FlashedColor(flash, isAdditive);
    flashed.a = icon->color().a;
    icon->SetColor(flashed);
    if (platform::Image* arrow = Arrow()) {
        flashed.a = arrow->color().a;
        arrow->SetColor(flashed);
    }
}

void MiniMapMarkerWithArrow::Deserialize(platform::JsonReader& reader) {
    MiniMapMarker::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
