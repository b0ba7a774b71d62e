#include "ui/layout/UIUtils.h"

#include "platform/math/Vector3.h"
#include "platform/ui/RectTransform.h"

namespace game {

platform::GameObject* UIUtils::CreateTemplate(platform::Transform* parent,
                                              const platform::GameObject* tmpl) {
    if (tmpl == nullptr)
        return nullptr;
    platform::GameObject* copy = Prefabs::Instantiate(tmpl, parent);
    if (copy == nullptr)
        return nullptr;
    if (auto* rect = copy->GetComponent<platform::RectTransform>())
        rect->SetAnchoredPosition(platform::Vector2::zero());
    copy->transform()->SetLocalScale(platform::Vector3::one());
    return copy;
}

}  // namespace game
