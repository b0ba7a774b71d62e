#include "platform/animation/StateMachineBehaviour.h"

#include <map>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"

namespace platform {

namespace {
std::map<std::string, StateMachineBehaviourRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateMachineBehaviourRegistry::Factory, std::less<>> factories;
    return factories;
}
}  // namespace

void StateMachineBehaviour::Deserialize(JsonReader& /*reader*/) {}

bool StateMachineBehaviourRegistry::Register(std::string_view name, Factory factory) {
    auto& factories = Factories();
    if (factories.find(name) != factories.end()) {
        Debug::LogError("[ERROR] State machine behaviour '" + std::string(name) +
                        "' is registered twice");
        return false;
    }
    factories.emplace(std::string(name), std::move(factory));
    return true;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(
    std::string_view name) {
    const auto& factories = Factories();
    const auto it = factories.find(name);
    return it != factories.end() ? it->second() : nullptr;
}

bool StateMachineBehaviourRegistry::Has(std::string_view name) {
    return Factories().find(name) != Factories().end();
}

}  // namespace platform
