// One marker on the minimap: the icon image that stands for a grid entity,
// with the style it was given and its flash. A long-ranged marker also has
// the arrow that points towards an object held on the map's edge circle.
// Markers are pooled by the minimap and hidden, not switched off, when free.
#pragma once

#include "core/grid/EntityIconType.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class MiniMapMarker : public platform::Component {
public:
    platform::Image* Icon() const { return m_icon.Get(); }
    void SetIcon(platform::Image* icon) { m_icon.Set(icon); }
    // None while the marker is free.
    EntityIconType Type() const { return m_type; }
    void SetType(EntityIconType type) { m_type = type; }
    bool IsStatic() const { return m_isStatic; }
    void SetIsStatic(bool value) { m_isStatic = value; }
    bool HasFacing() const { return m_hasFacing; }
    void SetHasFacing(bool value) { m_hasFacing = value; }
    bool ApplyScale() const { return m_applyScale; }
    void SetApplyScale(bool value) { m_applyScale = value; }
    bool IsReleased() const { return m_isReleased; }
    void SetIsReleased(bool value) { m_isReleased = value; }
    // Degrees added to the facing of the object.
    float Rotation() const { return m_rotation; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    // The icon's base colour, which tints and flashes start from.
    const platform::Color& Color() const { return m_color; }
    void SetColor(const platform::Color& color) { m_color = color; }

    // Additive: the base colour plus twice the flash, the alpha raised by
    // the flash's. Otherwise the colour moves from the base towards the
    // flash by the flash's alpha, keeping the base alpha.
    virtual void Flash(const platform::Color& flash, bool isAdditive);

    // Resolves the paths named by the template, once; the minimap calls it
    // on its templates, since it may wake before them.
    virtual void ResolveParts() { ForEachPart(game::PartResolver(*this)); }
    void Awake() override { ResolveParts(); }
    // Field "m_icon": the path of the icon image below the marker.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The icon's colour under the flash, as Flash describes it.
    platform::Color FlashedColor(const platform::Color& flash, bool isAdditive) const;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
    }

    WidgetPart<platform::Image> m_icon;
    EntityIconType m_type = EntityIconType::None;
    bool m_isStatic = false;
    bool m_hasFacing = false;
    bool m_applyScale = false;
    bool m_isReleased = false;
    float m_rotation = 0.0f;
    platform::Color m_color = platform::Color::white();
};

class MiniMapMarkerWithArrow : public MiniMapMarker {
public:
    platform::Image* Arrow() const { return m_arrow.Get(); }
    void SetArrow(platform::Image* arrow) { m_arrow.Set(arrow); }

    // The icon and the arrow both take the flashed red, green and blue and
    // keep the alphas they had: the edge fade owns those.
    void Flash(const platform::Color& flash, bool isAdditive) override;

    void ResolveParts() override;
    // Fields "m_icon" and "m_arrow": paths below the marker.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_arrow, "m_arrow");
    }

    WidgetPart<platform::Image> m_arrow;
};

}  // namespace game
