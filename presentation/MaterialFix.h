// Fixes for the devices on which some of the game's shaders do not render
// correctly (models whose name contains "Google Pixel"): a mesh object gets
// a replacement material there, or is hidden when it has none.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Component.h"

namespace game {

class MaterialFixGameobject : public platform::Component {
public:
    // The device models the fixes are for.
    static constexpr std::string_view AFFECTED_DEVICES = "Google Pixel";
    static bool IsAffectedDevice();

    // The replacement material's name; "" hides the object instead.
    const std::string& NewMat() const { return m_newMat; }
    void SetNewMat(std::string_view material) { m_newMat = material; }

    void Awake() override;
    // Field: "newMat" (optional).
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::string m_newMat;
};

}  // namespace game
