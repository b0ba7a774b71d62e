// Behaviour-tree tasks: actions and conditionals at the leaves, composites
// and decorators above them. A task is started when its parent first runs
// it, updated on every tick until it reports Success or Failure, and ended
// then or when its branch is aborted; conditionals of a composite with an
// abort type are re-evaluated on later ticks while another branch runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class BehaviorTree;
class GameObject;
class TaskReader;
class Transform;

enum class TaskStatus { Inactive, Failure, Success, Running };

const char* TaskStatusName(TaskStatus status);

class Task {
public:
    virtual ~Task() = default;

    // Once, when the tree is built.
    virtual void OnAwake() {}
    // Each time the task begins.
    virtual void OnStart() {}
    // Each tick while it runs. Composites and decorators are driven by the
    // tree instead.
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    // When it finished or its branch was aborted.
    virtual void OnEnd() {}
    // When the tree is reset (rebuilt for reuse).
    virtual void OnReset() {}

    // Reads the task's own fields ("type" and "name" are read already).
    virtual void Deserialize(TaskReader&) {}

    virtual bool IsConditional() const { return false; }
    virtual bool IsParent() const { return false; }

    // The name given in the tree asset (for references between tasks and for
    // logs); "" when none.
    const std::string& Name() const { return m_name; }
    // What the last run of this task returned; Inactive before its first
    // run and after a reset.
    TaskStatus LastStatus() const { return m_lastStatus; }
    bool IsRunning() const { return m_running; }

    BehaviorTree* Owner() const { return m_owner; }

protected:
    // What the tree does with the task when it runs it; set by the bases.
    enum class Role : unsigned char { Leaf, Composite, Decorator };
    explicit Task(Role role = Role::Leaf) : m_role(role) {}

public:
    GameObject* gameObject() const;
    Transform* transform() const;

private:
    friend class BehaviorTree;
    friend class TreeBuilder;

    BehaviorTree* m_owner = nullptr;
    Role m_role = Role::Leaf;
    std::string m_name;
    TaskStatus m_lastStatus = TaskStatus::Inactive;
    bool m_running = false;
};

class Action : public Task {};

class Conditional : public Task {
public:
    bool IsConditional() const override { return true; }
};

class ParentTask : public Task {
protected:
    using Task::Task;

public:
    bool IsParent() const override { return true; }
    const std::vector<std::unique_ptr<Task>>& Children() const { return m_children; }
    // How many children the type takes (a decorator: exactly one).
    virtual size_t MaxChildren() const { return static_cast<size_t>(-1); }

private:
    friend class BehaviorTree;
    friend class TreeBuilder;
    std::vector<std::unique_ptr<Task>> m_children;
};

// Which running branches the conditionals of a composite may interrupt when
// their result changes: its own later children (Self), the later branches of
// its parent (LowerPriority), or both.
enum class AbortType { None, Self, LowerPriority, Both };

class Composite : public ParentTask {
public:
    Composite() : ParentTask(Role::Composite) {}

    enum class Kind { Sequence, Selector, Parallel };

    virtual Kind CompositeKind() const = 0;
    AbortType Abort() const { return m_abortType; }
    void Deserialize(TaskReader& reader) override;

private:
    friend class BehaviorTree;
    AbortType m_abortType = AbortType::None;
    // The child being run (sequence and selector).
    size_t m_current = 0;
    // Each child's result in the current run (parallel).
    std::vector<TaskStatus> m_results;
};

// Runs its children in order while they succeed.
class Sequence : public Composite {
public:
    Kind CompositeKind() const override { return Kind::Sequence; }
};

// Runs its children in order until one succeeds.
class Selector : public Composite {
public:
    Kind CompositeKind() const override { return Kind::Selector; }
};

// Runs all its children on every tick: fails as soon as one fails, succeeds
// once all have succeeded.
class Parallel : public Composite {
public:
    Kind CompositeKind() const override { return Kind::Parallel; }
};

// One child. The tree runs the child while `CanExecute` holds; after the
// child finishes, a decorator that can still execute stays Running and runs
// it again on the next tick, otherwise it reports `OverrideStatus` of the
// child's result. A decorator that cannot execute at all reports
// `OverrideStatus(Failure)`.
class Decorator : public ParentTask {
public:
    Decorator() : ParentTask(Role::Decorator) {}

    // Subclasses that override OnEnd call this one.
    size_t MaxChildren() const override { return 1; }

    virtual bool CanExecute() const { return m_childStatus == TaskStatus::Inactive; }
    virtual void OnChildExecuted(TaskStatus status) { m_childStatus = status; }
    virtual TaskStatus OverrideStatus(TaskStatus status) const { return status; }
    void OnEnd() override { m_childStatus = TaskStatus::Inactive; }

protected:
    TaskStatus ChildStatus() const { return m_childStatus; }

private:
    TaskStatus m_childStatus = TaskStatus::Inactive;
};

class Inverter : public Decorator {
public:
    TaskStatus OverrideStatus(TaskStatus status) const override;
};

class ReturnSuccess : public Decorator {
public:
    TaskStatus OverrideStatus(TaskStatus status) const override {
        return status == TaskStatus::Failure ? TaskStatus::Success : status;
    }
};

class ReturnFailure : public Decorator {
public:
    TaskStatus OverrideStatus(TaskStatus status) const override {
        return status == TaskStatus::Success ? TaskStatus::Failure : status;
    }
};

// Runs its child `count` times (forever when `repeatForever`), stopping early
// on a failure when `endOnFailure`.
class Repeater : public Decorator {
public:
    bool CanExecute() const override;
    void OnChildExecuted(TaskStatus status) override;
    void OnEnd() override;
    void Deserialize(TaskReader& reader) override;

private:
    int m_count = 1;
    bool m_repeatForever = false;
    bool m_endOnFailure = false;
    int m_executions = 0;
    TaskStatus m_last = TaskStatus::Inactive;
};

// Runs its child again until it fails (UntilFailure) or succeeds.
class UntilFailure : public Decorator {
public:
    bool CanExecute() const override { return ChildStatus() != TaskStatus::Failure; }
};

class UntilSuccess : public Decorator {
public:
    bool CanExecute() const override { return ChildStatus() != TaskStatus::Success; }
};

// Running for `waitTime` seconds of scaled time, then Success.
class Wait : public Action {
public:
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void Deserialize(TaskReader& reader) override;

private:
    float m_waitTime = 1.0f;
    float m_startTime = 0.0f;
};

// Running for ever: a branch that waits until an abort ends it.
class Idle : public Action {
public:
    TaskStatus OnUpdate() override { return TaskStatus::Running; }
};

}  // namespace platform
