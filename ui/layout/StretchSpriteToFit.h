// Stretches a full-screen sprite sideways with the screen's aspect ratio, so
// art made for one screen shape covers screens of another.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace game {

class StretchSpriteToFit : public platform::Component {
public:
    // The x scale becomes the authored x scale times the screen's aspect
    // ratio over the authoring one; y and z stay as authored. Nothing with a
    // non-positive authoring size.
    void Refresh();

    bool IsSetup() const { return m_isSetup; }
    const platform::Vector3& AuthoredSize() const { return m_size; }
    void SetAuthoringSize(int width, int height) {
        m_authoringWidth = width;
        m_authoringHeight = height;
    }

    // Takes the current local scale as the authored one, then refreshes.
    void Start() override;
    // Refreshes again whenever the object comes back after its start.
    void OnEnable() override;
    // Fields "m_authoringWidth", "m_authoringHeight", both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    int m_authoringWidth = 2688;
    int m_authoringHeight = 1242;
    bool m_isSetup = false;
    platform::Vector3 m_size = platform::Vector3::one();
};

}  // namespace game
