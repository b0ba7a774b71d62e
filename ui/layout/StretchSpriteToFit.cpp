#include "ui/layout/StretchSpriteToFit.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Screen.h"

namespace game {

REGISTER_COMPONENT(StretchSpriteToFit);

void StretchSpriteToFit::Refresh() {
    if (m_authoringWidth <= 0 || m_authoringHeight <= 0)
        return;
    const float screenAspect = static_cast<float>(platform::Screen::width()) /
                               static_cast<float>(platform::Screen::height());
    const float authoringAspect =
        static_cast<float>(m_authoringWidth) / static_cast<float>(m_authoringHeight);
    transform()->SetLocalScale({screenAspect / authoringAspect * m_size.x, m_size.y, m_size.z});
}

void StretchSpriteToFit::Start() {
    m_size = transform()->localScale();
    m_isSetup = true;
    Refresh();
}

void StretchSpriteToFit::OnEnable() {
    if (m_isSetup)
        Refresh();
}

void StretchSpriteToFit::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_authoringWidth", m_authoringWidth);
    reader.Optional("m_authoringHeight", m_authoringHeight);
}

}  // namespace game
