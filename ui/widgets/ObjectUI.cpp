#include "ui/widgets/ObjectUI.h"

#include "platform/object/GameObject.h"

namespace game {

void ObjectUI::SetActiveTrue() {
    m_preClose = false;
    gameObject()->SetActive(true);
    m_opened = true;
}

void ObjectUI::PreClose() {
    m_preClose = true;
}

bool ObjectUI::Close() {
    if (!m_preClose)
        return false;
    gameObject()->SetActive(false);
    m_opened = false;
    return true;
}

}  // namespace game
