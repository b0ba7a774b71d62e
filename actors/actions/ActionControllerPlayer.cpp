/*
 * Makes an actor's actions from templates and keeps track of which one runs. Both ways of making
 * one end in RegisterInstance, which ties the action to this player and stores a reference to it;
 * one copies the whole template object under the scene's container, the other builds just the
 * component on the actor's own Actions child. The stored list then serves the search for running
 * actions, the cancelling on recycle and the clean-up on destruction, while stopping actions call
 * back to lower the running count.
 */
#include "actors/actions/ActionControllerPlayer.h"

#include <nlohmann/json.hpp>

#include "actors/actions/ActionContainer.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"

namespace game {

REGISTER_COMPONENT(ActionControllerPlayer);

ActionControllerPlayer::ActionControllerPlayer() = default;
ActionControllerPlayer::~ActionControllerPlayer() = default;

std::shared_ptr<const platform::ObjectTemplate> ActionControllerPlayer::FindActionTemplate(
    const std::string& templateId) {
    if (templateId.empty())
        return nullptr;
    std::shared_ptr<const platform::ObjectTemplate> actionTemplate =
        platform::ObjectTemplate::Load(templateId);
    if (actionTemplate == nullptr) {
        platform::Debug::LogError("[ERROR] Action template " + templateId + " not found");
        return nullptr;
    }
    return actionTemplate;
}

ActionController* ActionControllerPlayer::CreateActionInstance(
    const platform::ObjectTemplate& actionTemplate, ClassTest isWantedClass) {
    ActionContainer* container = ActionContainer::Instance();
    if (container == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] There is no ActionContainer in the scene to hold the action {0} of {1}",
            actionTemplate.id(), ToString()));
        return nullptr;
    }
    platform::GameObject* copy = actionTemplate.Instantiate(container->transform());
    if (copy == nullptr)
        return nullptr;  // the template's errors are logged by the loader
    ActionController* action = nullptr;
    // The first action of the wanted class wins; with ActionController itself as the class, that
    // is simply the first action on the copy.
    for (ActionController* candidate : copy->GetComponents<ActionController>()) {
        if (isWantedClass(*candidate)) {
            action = candidate;
            break;
        }
    }
    if (action == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] The template {0} carries no action of the class that {1} asks for",
            actionTemplate.id(), ToString()));
        // The copy already sits under the container, so a failed search has to remove it.
        platform::Object::Destroy(copy);
        return nullptr;
    }
    RegisterInstance(action);
    return action;
}

// The component is built and filled while nothing owns it but this method, and joins the actor
// only after its values were read without errors, so a failure on the way changes nothing on the
// actor.
ActionController* ActionControllerPlayer::CreateActionOnActionsObject(
    const platform::ObjectTemplate& actionControllerTemplate, ClassTest isWantedClass) {
    // The template's configured values are its component description: the
    // new component reads the same fields the template's own copy would.
    const nlohmann::json& root = actionControllerTemplate.DataRoot();
    const nlohmann::json* description = nullptr;
    std::unique_ptr<platform::Component> component;
    size_t index = 0;
    if (auto it = root.find("components"); it != root.end() && it->is_array()) {
        // The index outlives the loop because error texts name the entry by it: a match in the
        // second entry gives components[1].
        for (; index < it->size(); ++index) {
            const nlohmann::json& entry = (*it)[index];
            auto type = entry.find("type");
            if (!entry.is_object() || type == entry.end() || !type->is_string())
                continue;
            std::unique_ptr<platform::Component> candidate =
                platform::ComponentRegistry::Create(type->get<std::string>());
            if (candidate && dynamic_cast<ActionController*>(candidate.get()) != nullptr &&
                isWantedClass(*candidate)) {
                description = &entry;
                component = std::move(candidate);
                break;
            }
        }
    }
    if (!component) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] The template {0} carries no action of the class that {1} asks for",
            actionControllerTemplate.id(), ToString()));
        return nullptr;
    }

    platform::ContentErrors errors;
    platform::JsonReader reader(*description, actionControllerTemplate.path().string(),
                                platform::Format("components[{0}]", index), errors);
    std::string type;
    reader.Optional("type", type);
    bool enabled = true;
    reader.Optional("enabled", enabled);  // actions enable themselves when they play
    component->Deserialize(reader);
    reader.Finish();
    if (!errors.Empty()) {
        platform::Debug::LogError(errors.ToString());
        return nullptr;
    }

    // Made only now, so a template that fails above leaves no empty Actions object; the reference
    // turns empty if that object is destroyed, and the next call then makes another.
    if (!m_actionsContainer) {
        platform::GameObject* actions = platform::GameObject::Create("Actions");
        actions->transform()->SetParent(transform(), false);
        m_actionsContainer = actions;
    }
    // The plain pointer is taken first, since the move on the next line empties the unique_ptr.
    auto* action = dynamic_cast<ActionController*>(component.get());
    m_actionsContainer->AttachComponent(std::move(component));
    RegisterInstance(action);
    return action;
}

// The index is the list's size before the append, so the first action gets 0. Entries of destroyed
// actions stay as empty references, which keeps the later indexes true.
void ActionControllerPlayer::RegisterInstance(ActionController* newAction) {
    if (newAction == nullptr)
        return;
    newAction->SetupPlayer(this, static_cast<int>(m_actionInstances.size()));
    m_actionInstances.emplace_back(newAction);
}

void ActionControllerPlayer::WarnUnregistered(const ActionController& action) const {
    platform::Debug::LogWarning(
        "Action: " + action.name() +
        " must be registered before being used. Call ActionControllerPlayer.CreateAction instead "
        "of creating your instance by your own");
}

void ActionControllerPlayer::PassOver(const ActionController& action) {
    m_playActionErrors.AddError(ACTION_ALREADY_RUNNING_ERROR, false);
    std::string running;
    for (const auto& ref : m_actionInstances) {
        if (ActionController* a = ref.Get(); a != nullptr && a->IsRunning()) {
            running = a->name();
            break;
        }
    }
    m_playActionErrors.SetupContext(
        platform::Format("Action: {0} of {1} passed over: the action {2} is running", action.name(),
                         ToString(), running));
}

bool ActionControllerPlayer::GetPlayingActions(
    bool clearList, std::vector<ActionController*>& runningActions) const {
    if (clearList)
        runningActions.clear();
    for (const auto& ref : m_actionInstances) {
        if (ActionController* action = ref.Get(); action != nullptr && action->IsRunning())
            runningActions.push_back(action);
    }
    // Looks at the whole list, not just the additions: with clearList false and one entry from
    // before, the answer is true even if nothing runs.
    return !runningActions.empty();
}

void ActionControllerPlayer::_ActionWantsToStop(ActionController* /*actionController*/,
                                                bool /*cancelled*/) {
    // PlayAction sets the count to 1 before it calls Play, so an action that ends within its own
    // Play still brings it back to 0.
    if (m_runningActions > 0)
        --m_runningActions;
}

// The running count is not reset here; it falls through _ActionWantsToStop as each action stops.
void ActionControllerPlayer::Recycle(bool /*recycleAll*/) {
    m_playActionErrors.Recycle(false);
    // Index loop: a stop handler may register further actions.
    for (size_t i = 0; i < m_actionInstances.size(); ++i) {
        if (ActionController* action = m_actionInstances[i].Get(); action && action->IsRunning())
            action->Stop(true);
    }
}

// Copies under the container are not children of the actor and would outlive it, so they are
// destroyed by way of the list.
void ActionControllerPlayer::OnDestroy() {
    for (const auto& ref : m_actionInstances) {
        if (ActionController* action = ref.Get())
            platform::Object::Destroy(action->gameObject());
    }
    m_actionInstances.clear();
}

std::string ActionControllerPlayer::ToString() const {
    return gameObject() != nullptr ? gameObject()->name() : name();
}

}  // namespace game
