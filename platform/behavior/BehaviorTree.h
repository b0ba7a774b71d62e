// The tree component: one creature's running copy of a tree asset, ticked by
// hand (`Tick`) by whoever owns the creature's thinking; it never ticks on
// its own. A finished tree starts over on the next tick. Disabling the
// component ends every running task.
#pragma once

#include <memory>
#include <string>

#include "platform/behavior/SharedVariable.h"
#include "platform/behavior/Task.h"
#include "platform/object/Component.h"

namespace platform {

class BehaviorTreeAsset;

class BehaviorTree : public Component {
public:
    BehaviorTree();
    ~BehaviorTree() override;

    // Field: "m_tree" (a tree asset key, "trees/Zombie").
    void Deserialize(JsonReader& reader) override;
    void Awake() override;
    void OnDisable() override;

    // Builds (or rebuilds) from an asset; false, with the errors logged, when
    // it cannot. Every task gets its awake call.
    bool SetTree(const BehaviorTreeAsset* asset);
    const BehaviorTreeAsset* Tree() const { return m_asset; }
    bool IsBuilt() const { return m_root != nullptr; }

    // One tick of the whole tree; nothing while disabled or unbuilt. Returns
    // the root's status.
    TaskStatus Tick();
    // Ends every running task and resets every task (for a creature reused
    // from a pool); variables keep their values.
    void ResetTree();
    TaskStatus RootStatus() const;
    int TickCount() const { return m_ticks; }

    // Bumped whenever SetTree builds a new set of tasks and variables: what
    // was bound into the old variables must be bound again.
    unsigned int TreeVersion() const { return m_treeVersion; }
    VariableTable& Variables() { return m_variables; }
    const VariableTable& Variables() const { return m_variables; }
    template <class T>
    bool SetVariableValue(std::string_view name, T value) {
        return m_variables.Set<T>(name, std::move(value));
    }

    // The first task of the type (depth first), or null.
    template <class T>
    T* FindTask() const {
        T* found = nullptr;
        Visit([&found](Task& task) {
            if (!found)
                found = dynamic_cast<T*>(&task);
        });
        return found;
    }
    Task* FindTaskByName(std::string_view name) const;
    Task* Root() const { return m_root.get(); }

private:
    template <class F>
    void Visit(F&& visit) const {
        if (m_root)
            VisitTask(*m_root, visit);
    }
    template <class F>
    static void VisitTask(Task& task, F& visit) {
        visit(task);
        if (task.IsParent())
            for (const auto& child : static_cast<ParentTask&>(task).Children())
                VisitTask(*child, visit);
    }

    TaskStatus Execute(Task& task);
    TaskStatus RunComposite(Composite& composite);
    TaskStatus RunDecorator(Decorator& decorator);
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Re-evaluates the direct conditional children of `composite` before
    // `limit` that its last run reached: the index of the first whose result
    // changed, or kNone.
    size_t ChangedConditional(Composite& composite, size_t limit);
    void Abort(Task& task);
    static void Finish(Task& task, TaskStatus status);

    std::string m_treeKey;
    const BehaviorTreeAsset* m_asset = nullptr;
    VariableTable m_variables;
    std::unique_ptr<Task> m_root;
    int m_ticks = 0;
    unsigned int m_treeVersion = 0;
};

}  // namespace platform
