// One of an actor's sequence templates: the object template its instances are
// copied from, with the template's sequence component read from it once, so
// the player can ask a template for its type, priority and background flag
// without making an instance.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "actors/sequences/BaseSequence.h"
#include "platform/scene/ObjectTemplate.h"

namespace game {

class SequenceTemplate {
public:
    // Null, with the reason logged, when the object template is missing or
    // broken, or its root carries no sequence component.
    static std::shared_ptr<const SequenceTemplate> Load(std::string_view templateId);

    const std::string& Id() const { return m_template->id(); }
    // The template's sequence as its author set it up; never attached to an
    // object nor woken, so only its settings are meaningful.
    const BaseSequence& Sequence() const { return *m_sequence; }

    // A new instance under `parent`; null (logged by the engine) when the
    // template does not build.
    BaseSequence* Instantiate(platform::Transform* parent) const;

    SequenceTemplate(std::shared_ptr<const platform::ObjectTemplate> objectTemplate,
                     std::unique_ptr<BaseSequence> sequence);

private:
    std::shared_ptr<const platform::ObjectTemplate> m_template;
    std::unique_ptr<BaseSequence> m_sequence;
};

}  // namespace game
