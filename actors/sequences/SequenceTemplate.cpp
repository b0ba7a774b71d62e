#include "actors/sequences/SequenceTemplate.h"

#include <nlohmann/json.hpp>

#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

SequenceTemplate::SequenceTemplate(std::shared_ptr<const platform::ObjectTemplate> objectTemplate,
                                   std::unique_ptr<BaseSequence> sequence)
    : m_template(std::move(objectTemplate)), m_sequence(std::move(sequence)) {}

std::shared_ptr<const SequenceTemplate> SequenceTemplate::Load(std::string_view templateId) {
    std::shared_ptr<const platform::ObjectTemplate> objectTemplate =
        platform::ObjectTemplate::Load(templateId);
    if (objectTemplate == nullptr)
        return nullptr;
    const nlohmann::json& root = objectTemplate->DataRoot();
    const auto components = root.find("components");
    if (components != root.end() && components->is_array()) {
        for (size_t i = 0; i < components->size(); ++i) {
            const nlohmann::json& entry = (*components)[i];
            const auto type = entry.find("type");
            if (!entry.is_object() || type == entry.end() || !type->is_string())
                continue;
            std::unique_ptr<platform::Component> component =
                platform::ComponentRegistry::Create(type->get<std::string>());
            if (dynamic_cast<BaseSequence*>(component.get()) == nullptr)
                continue;
            std::unique_ptr<BaseSequence> sequence(static_cast<BaseSequence*>(component.release()));
            platform::ContentErrors errors;
            platform::JsonReader reader(entry, objectTemplate->path().string(),
                                        "components[" + std::to_string(i) + "]", errors);
            std::string ignored;
            reader.Required("type", ignored);
            sequence->Deserialize(reader);
            if (!reader.Ok()) {
                platform::Debug::LogError("[ERROR] Sequence template '" + std::string(templateId) +
                                          "' can't be read:\n" + errors.ToString());
                return nullptr;
            }
            return std::make_shared<const SequenceTemplate>(std::move(objectTemplate),
                                                            std::move(sequence));
        }
    }
    platform::Debug::LogError("[ERROR] Template '" + std::string(templateId) +
                              "' has no sequence component on its root");
    return nullptr;
}

BaseSequence* SequenceTemplate::Instantiate(platform::Transform* parent) const {
    platform::GameObject* go = m_template->Instantiate(parent);
    return go != nullptr ? go->GetComponent<BaseSequence>() : nullptr;
}

}  // namespace game
