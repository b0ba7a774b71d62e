// A behaviour tree as designers author it: its shared variables and its task
// nodes, a definition asset ("type": "BehaviorTreeAsset") under
// definitions/trees/. Loading builds the tree once to check every task type,
// field, variable and reference, so a broken tree is reported with its file
// and field and never reaches a creature.
//
//   { "type": "BehaviorTreeAsset",
//     "variables": { "Brain": { "type": "NPCBrain" },
//                    "InEngageMode": { "type": "bool", "value": false } },
//     "root": { "type": "Selector", "abortType": "LowerPriority",
//               "children": [ { "type": "Wait", "name": "Pause", "waitTime": 2 } ] } }
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/ScriptableObject.h"
#include "platform/behavior/SharedVariable.h"
#include "platform/behavior/Task.h"
#include "platform/codec/ContentError.h"

namespace platform {

class BehaviorTree;

class BehaviorTreeAsset : public ScriptableObject {
public:
    BehaviorTreeAsset();
    ~BehaviorTreeAsset() override;

    void Deserialize(JsonReader& reader) override;

    // A fresh copy of the tree's variables and tasks for one tree component;
    // errors (none for a loaded asset) go to `errors`.
    bool Instantiate(BehaviorTree& owner, VariableTable& variables, std::unique_ptr<Task>& root,
                     ContentErrors& errors) const;

    // Builds from JSON text, outside the asset database (tests, tools).
    static std::unique_ptr<BehaviorTreeAsset> FromText(std::string_view text,
                                                       ContentErrors& errors);

private:
    // The asset's own nodes, kept to build each copy from.
    std::unique_ptr<nlohmann::json> m_variables;
    std::unique_ptr<nlohmann::json> m_root;
    std::string m_file;
};

}  // namespace platform
