// An authoring aid for lists in UI templates: fills a parent with numbered
// copies of one row template so the list can be laid out and checked.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class GameObject;
}

namespace game {

class TemplateCreatorHelperUI : public platform::Component {
public:
    // Makes m_numberOfDuplicates active copies of the template under the
    // parent, copy i named "<name>_i", at local position zero and scale one.
    // The template is a read-only prefab, so the copies are activated
    // instead of the template (an inactive template still gives active
    // copies) and the template itself is never shown.
    void CreateTemplates();

    // A prefab (core/pools/Prefabs.h).
    void SetTemplate(const platform::GameObject* tmpl) { m_template = tmpl; }
    void SetParent(platform::Transform* parent) { m_parent.Set(parent); }
    void SetNumberOfDuplicates(int count) { m_numberOfDuplicates = count; }

    void Awake() override { ForEachPart(PartResolver(*this)); }
    // Fields "m_template" (template id), "m_parent" (path below the helper),
    // "m_numberOfDuplicates", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_parent, "m_parent");
    }

    const platform::GameObject* m_template = nullptr;
    WidgetPart<platform::Transform> m_parent;
    int m_numberOfDuplicates = 0;
};

}  // namespace game
