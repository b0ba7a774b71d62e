// What the UI draws: a graphic has a colour and may take pointer hits over
// its rect. Image shows a sprite, named by its asset key, possibly only
// partly filled (a progress bar, a cooldown).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace platform {

class Canvas;
class RectTransform;
class Texture;

class Graphic : public Component {
public:
    Color color() const { return m_color; }
    // Counts as a UI write only when a component changes.
    void SetColor(Color color);
    // Whether the pointer hits this graphic (and what it belongs to).
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    RectTransform* rectTransform() const;
    // The nearest canvas up the hierarchy, or null.
    Canvas* canvas() const;

protected:
    // Fields "color", "raycastTarget", both optional.
    void DeserializeGraphic(JsonReader& reader);

private:
    Color m_color = Color::white();
    bool m_raycastTarget = true;
};

class Image : public Graphic {
public:
    // The sprite's asset key; "" for none.
    const std::string& sprite() const { return m_sprite; }
    void SetSprite(std::string_view key);
    // How much of the sprite shows, in [0, 1]; clamped, NaN ignored.
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    // Whether a sliced sprite's centre is drawn; false draws only its border.
    bool fillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool value);
    // The material drawn with, by its asset key; "" for the default one.
    const std::string& material() const { return m_material; }
    void SetMaterial(std::string_view key) { m_material = key; }

    // Fields "sprite", "fillAmount", "color", "raycastTarget", all optional.
    void Deserialize(JsonReader& reader) override;

private:
    std::string m_sprite;
    float m_fillAmount = 1.0f;
    bool m_fillCenter = true;
    std::string m_material;
};

// Shows a texture as it is (a picture loaded at run time) rather than a
// sprite of the atlas.
class RawImage : public Graphic {
public:
    // Null for none. Shared: the one who loaded the picture may let it go.
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> texture);

    // Fields "color", "raycastTarget", both optional.
    void Deserialize(JsonReader& reader) override;

private:
    std::shared_ptr<Texture> m_texture;
};

}  // namespace platform
