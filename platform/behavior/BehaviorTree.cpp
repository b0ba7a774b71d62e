/*
 * Runs a tree of tasks built from an asset, one step per Tick. Awake loads the asset named by the
 * key and SetTree builds the tasks and their variables. Tick then calls Execute on the root, which
 * recurses through RunComposite and RunDecorator down to the leaves. A task that returns Running
 * is resumed on the next tick, and any other end, aborts included, goes through Finish, so OnEnd
 * follows each OnStart that ran to an end.
 */
#include "platform/behavior/BehaviorTree.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/behavior/BehaviorTreeAsset.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

BehaviorTree::BehaviorTree() = default;
BehaviorTree::~BehaviorTree() = default;

void BehaviorTree::Deserialize(JsonReader& reader) {
    reader.Optional("m_tree", m_treeKey);
}

void BehaviorTree::Awake() {
    // A tree set by code before Awake is kept, even when a key is given too.
    if (m_treeKey.empty() || m_root)
        return;
    ContentErrors errors;
    const auto* asset = AssetDatabase::Load<BehaviorTreeAsset>(m_treeKey, &errors);
    if (!asset) {
        Debug::LogError("behaviour tree \"" + m_treeKey + "\" of " + gameObject()->name() +
                        " cannot be loaded" + (errors.Empty() ? "" : ": " + errors.ToString()));
        return;
    }
    SetTree(asset);
}

void BehaviorTree::OnDisable() {
    if (m_root)
        Abort(*m_root);
}

bool BehaviorTree::SetTree(const BehaviorTreeAsset* asset) {
    // The old tree is aborted while its tasks and variables still exist, so their OnEnd can use
    // them. The tasks are destroyed before the variable table they were built with is replaced.
    if (m_root)
        Abort(*m_root);
    m_root.reset();
    m_variables = VariableTable{};
    m_asset = asset;
    m_ticks = 0;
    // Changes on each call, also when the asset is null or the build below fails.
    ++m_treeVersion;
    if (!asset)
        return false;
    ContentErrors errors;
    std::unique_ptr<Task> root;
    if (!asset->Instantiate(*this, m_variables, root, errors)) {
        Debug::LogError("behaviour tree of " +
                        (gameObject() ? gameObject()->name() : std::string()) +
                        " cannot be built: " + errors.ToString());
        // Drops the variables a half-finished build may have added.
        m_variables = VariableTable{};
        return false;
    }
    m_root = std::move(root);
    return true;
}

TaskStatus BehaviorTree::Tick() {
    // Inactive here means that nothing ran; Execute itself returns only Running, Success or
    // Failure.
    if (!m_root || !isActiveAndEnabled())
        return TaskStatus::Inactive;
    ++m_ticks;
    return Execute(*m_root);
}

TaskStatus BehaviorTree::RootStatus() const {
    return m_root ? m_root->LastStatus() : TaskStatus::Inactive;
}

void BehaviorTree::ResetTree() {
    if (!m_root)
        return;
    // Abort touches running tasks only, so the visit after it also clears the results of those
    // that had finished.
    Abort(*m_root);
    Visit([](Task& task) {
        task.m_lastStatus = TaskStatus::Inactive;
        task.OnReset();
    });
}

Task* BehaviorTree::FindTaskByName(std::string_view name) const {
    Task* found = nullptr;
    Visit([&](Task& task) {
        // The visit is not cut short, so the check on `found` keeps the first match when names
        // repeat.
        if (!found && task.Name() == name)
            found = &task;
    });
    return found;
}

// Clears the running state before OnEnd is called. A composite also forgets its position and
// results, so its next run begins at the first child; a parallel that kept old successes would
// skip those children.
void BehaviorTree::Finish(Task& task, TaskStatus status) {
    task.m_running = false;
    task.m_lastStatus = status;
    if (task.m_role == Task::Role::Composite) {
        auto& composite = static_cast<Composite&>(task);
        composite.m_current = 0;
        composite.m_results.clear();
    }
    task.OnEnd();
}

TaskStatus BehaviorTree::Execute(Task& task) {
    // OnStart runs once per run, not once per tick: the flag stays set while the task returns
    // Running.
    if (!task.m_running) {
        task.m_running = true;
        task.OnStart();
    }
    TaskStatus status = TaskStatus::Failure;
    switch (task.m_role) {
        case Task::Role::Composite:
            status = RunComposite(static_cast<Composite&>(task));
            break;
        case Task::Role::Decorator:
            status = RunDecorator(static_cast<Decorator&>(task));
            break;
        case Task::Role::Leaf:
            status = task.OnUpdate();
            break;
    }
    if (status == TaskStatus::Running) {
        task.m_lastStatus = TaskStatus::Running;
        return TaskStatus::Running;
    }
    // Inactive is kept for tasks that were aborted or never ran, so a task that returns it counts
    // as failed.
    if (status == TaskStatus::Inactive)
        status = TaskStatus::Failure;
    Finish(task, status);
    return status;
}

// Returns the index of the first conditional among the first `limit` children whose answer differs
// from its last one, or kNone. In a sequence of a condition that succeeded and an action still
// running, the condition now failing gives 0.
size_t BehaviorTree::ChangedConditional(Composite& composite, size_t limit) {
    const auto& children = composite.Children();
    const Composite::Kind kind = composite.CompositeKind();
    // A sequence goes on past a success, a selector past a failure.
    const TaskStatus goesOn =
        kind == Composite::Kind::Sequence ? TaskStatus::Success : TaskStatus::Failure;
    for (size_t i = 0; i < limit && i < children.size(); ++i) {
        Task& child = *children[i];
        // OnUpdate is called directly, so the stored status stays as it was and no OnStart or
        // OnEnd runs.
        if (child.IsConditional() && child.OnUpdate() != child.m_lastStatus)
            return i;
        // The composite stopped at this child when it last ran: the children
        // after it were not reached, so asking them would run conditions
        // (and their side effects) the branch never got to.
        if (kind != Composite::Kind::Parallel && child.m_lastStatus != goesOn)
            break;
    }
    return kNone;
}

void BehaviorTree::Abort(Task& task) {
    if (!task.m_running)
        return;
    // Children end before their parent, so OnEnd runs from the innermost task outwards. Tasks that
    // are not running are left alone and keep their last status.
    if (task.IsParent())
        for (const auto& child : static_cast<ParentTask&>(task).Children())
            Abort(*child);
    Finish(task, TaskStatus::Inactive);
}

TaskStatus BehaviorTree::RunComposite(Composite& composite) {
    const auto& children = composite.Children();
    if (composite.CompositeKind() == Composite::Kind::Parallel) {
        // Fills in Inactive on the first tick of a run; on later ticks the size already matches
        // and the results are kept.
        composite.m_results.resize(children.size(), TaskStatus::Inactive);
        bool allDone = true;
        for (size_t i = 0; i < children.size(); ++i) {
            // A child that succeeded is not run again while the others are still busy.
            if (composite.m_results[i] == TaskStatus::Success)
                continue;
            const TaskStatus status = Execute(*children[i]);
            composite.m_results[i] = status;
            if (status == TaskStatus::Failure) {
                // One failure ends the whole parallel, so children still running are aborted.
                // Abort does nothing for the rest, the failed child included.
                for (const auto& other : children)
                    Abort(*other);
                return TaskStatus::Failure;
            }
            allDone = allDone && status == TaskStatus::Success;
        }
        return allDone ? TaskStatus::Success : TaskStatus::Running;
    }

    const bool sequence = composite.CompositeKind() == Composite::Kind::Sequence;
    size_t current = composite.m_current;
    if (current < children.size() && children[current]->m_running) {
        // A branch is running: conditionals that may interrupt it are asked
        // again, its own earlier ones first, then the earlier branches'.
        size_t restart = current;
        // Composite::Abort() returns the configured abort type; the Abort that takes a task stops
        // it.
        const AbortType own = composite.Abort();
        if (own == AbortType::Self || own == AbortType::Both) {
            const size_t changed = ChangedConditional(composite, current);
            if (changed != kNone)
                restart = changed;
        }
        // Only branches before `restart` are asked, so a changed earlier branch wins over a change
        // found above. In a selector whose first branch failed on its condition while the second
        // runs, that condition now succeeding sets `restart` to 0.
        for (size_t i = 0; i < restart; ++i) {
            if (children[i]->m_role != Task::Role::Composite)
                continue;
            auto* earlier = static_cast<Composite*>(children[i].get());
            const AbortType type = earlier->Abort();
            if ((type == AbortType::LowerPriority || type == AbortType::Both) &&
                ChangedConditional(*earlier, earlier->Children().size()) != kNone) {
                restart = i;
                break;
            }
        }
        if (restart != current) {
            // The interrupted branch gets its OnEnd before the earlier child starts.
            Abort(*children[current]);
            current = restart;
        }
    }
    for (size_t i = current; i < children.size(); ++i) {
        // Remembered before the child runs, so the next tick resumes here if it returns Running.
        composite.m_current = i;
        const TaskStatus status = Execute(*children[i]);
        if (status == TaskStatus::Running)
            return TaskStatus::Running;
        if (sequence && status == TaskStatus::Failure)
            return TaskStatus::Failure;
        if (!sequence && status == TaskStatus::Success)
            return TaskStatus::Success;
    }
    // Reached when no child decided the result: a sequence had no failure, a selector no success.
    // With no children, a sequence succeeds and a selector fails.
    return sequence ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus BehaviorTree::RunDecorator(Decorator& decorator) {
    // Needs at least one child, as front() of an empty list is undefined.
    Task& child = *decorator.Children().front();
    // CanExecute guards only the start of a child; one already running is carried on without
    // asking.
    if (!child.m_running && !decorator.CanExecute())
        return decorator.OverrideStatus(TaskStatus::Failure);
    const TaskStatus status = Execute(child);
    if (status == TaskStatus::Running)
        return decorator.OverrideStatus(TaskStatus::Running);
    decorator.OnChildExecuted(status);
    // Still willing after the child ended means another run. It starts on the next tick, so a
    // decorator that allows three runs needs at least three ticks and a child never finishes twice
    // in one.
    if (decorator.CanExecute())
        return TaskStatus::Running;
    return decorator.OverrideStatus(status);
}

REGISTER_COMPONENT(BehaviorTree);

}  // namespace platform
