/*
 * Builds a tree's variables and tasks from JSON, with one routine serving both loading and
 * instantiation. Deserialize copies the two JSON nodes and runs a trial build with no owner into a
 * throwaway table. Instantiate repeats the build from those copies for a real component, then
 * awakes the tasks. Variables are read before tasks, because a task field binds to storage that
 * must already be in the table, and task names are resolved last, once the whole tree exists.
 */
#include "platform/behavior/BehaviorTreeAsset.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/behavior/BehaviorTree.h"
#include "platform/behavior/TaskRegistry.h"

namespace platform {

namespace {

template <class T>
bool RegisterValueType(std::string_view name) {
    return SharedVariableTypes::Register(
        name, typeid(T), [](JsonReader& reader, std::string_view key, VariableTable::Entry& out) {
            // Starts from T{}, so a variable declared without a value still exists: a bool is
            // false, an int is 0.
            T value{};
            if (!reader.Optional(key, value))
                return false;
            // The type id must name the same T as the storage, because VariableTable::Find
            // compares it before casting the untyped pointer back.
            out = {typeid(T), std::make_shared<T>(std::move(value))};
            return true;
        });
}

// These constants exist only so that registration runs during static initialization.
[[maybe_unused]] const bool s_bool = RegisterValueType<bool>("bool");
[[maybe_unused]] const bool s_int = RegisterValueType<int>("int");
[[maybe_unused]] const bool s_float = RegisterValueType<float>("float");
[[maybe_unused]] const bool s_string = RegisterValueType<std::string>("string");

}  // namespace

// Builds one tree's variables and tasks from its asset nodes.
class TreeBuilder {
public:
    TreeBuilder(BehaviorTree* owner, VariableTable& variables)
        : m_owner(owner), m_variables(variables) {}

    void ReadVariables(JsonReader& reader) {
        for (const std::string& name : reader.Keys()) {
            reader.Object(
                name,
                [&](JsonReader& variable) {
                    std::string type;
                    if (!variable.Required("type", type))
                        return;
                    const SharedVariableTypes::Factory* factory = SharedVariableTypes::Find(type);
                    if (!factory) {
                        variable.Error("type", "unknown variable type \"" + type + "\"");
                        return;
                    }
                    VariableTable::Entry entry;
                    if ((*factory)(variable, "value", entry))
                        m_variables.AddEntry(name, std::move(entry));
                },
                true);
        }
    }

    // Returns null only before the node has registered a name or any child. A failed child is
    // reported and left out while its siblings are still built, so one pass can report several
    // broken nodes.
    std::unique_ptr<Task> Build(JsonReader& node) {
        std::string type;
        if (!node.Required("type", type))
            return nullptr;
        std::unique_ptr<Task> task = TaskRegistry::Create(type);
        if (!task) {
            node.Error("type", "unknown task type \"" + type + "\"");
            return nullptr;
        }
        // Null during the trial build, so a task's Deserialize cannot count on having an owner.
        task->m_owner = m_owner;
        node.Optional("name", task->m_name);
        TaskReader fields(node, m_variables);
        task->Deserialize(fields);
        // The path is taken here, while this node's reader is at hand, so that a name that fails
        // to resolve later is still reported at its own field.
        for (auto& reference : fields.References())
            m_references.push_back({node.FieldPath(reference.key), std::move(reference)});

        if (task->IsParent()) {
            auto& parent = static_cast<ParentTask&>(*task);
            node.Array(
                "children",
                [&](JsonReader& element, size_t) {
                    if (std::unique_ptr<Task> child = Build(element))
                        parent.m_children.push_back(std::move(child));
                },
                true);
            // Counts the children that were built, not those written: a Sequence whose only child
            // has an unknown type reports that type and also the lack of a child.
            if (parent.m_children.empty())
                node.Error("children", "a " + type + " needs at least one child");
            else if (parent.m_children.size() > parent.MaxChildren())
                node.Error("children", "a " + type + " takes one child");
        } else if (node.Has("children")) {
            node.Error("children", "a " + type + " takes no children");
            // Marks the field as read, so Finish does not report it a second time as unknown.
            node.Raw("children");
        }
        // The first task to register a name keeps it. Children register before their parent, so a
        // child wins over a parent of the same name.
        if (!task->m_name.empty())
            m_named.emplace(task->m_name, task.get());
        return task;
    }

    // Every task reference by name; unresolved ones are reported on `reader`.
    void ResolveReferences(JsonReader& reader) {
        for (auto& [path, reference] : m_references) {
            for (const std::string& name : reference.names) {
                const auto it = m_named.find(name);
                if (it == m_named.end() || !reference.assign(it->second))
                    reader.Error("",
                                 path + ": no task of the right type is named \"" + name + "\"");
            }
        }
    }

private:
    BehaviorTree* m_owner;
    VariableTable& m_variables;
    std::vector<std::pair<std::string, TaskReader::Reference>> m_references;
    // Plain pointers stay good while tasks move into their parents, since only the owning
    // unique_ptr moves.
    std::map<std::string, Task*, std::less<>> m_named;
};

namespace {

// Parent first, then children in order.
void AwakeAll(Task& task) {
    task.OnAwake();
    if (task.IsParent())
        for (const auto& child : static_cast<ParentTask&>(task).Children())
            AwakeAll(*child);
}

// Sets `out` only on success, but `table` may already hold variables when the build fails.
bool BuildFrom(const nlohmann::json* variables, const nlohmann::json& root, const std::string& file,
               BehaviorTree* owner, VariableTable& table, std::unique_ptr<Task>& out,
               ContentErrors& errors) {
    TreeBuilder builder(owner, table);
    bool ok = true;
    if (variables) {
        JsonReader reader(*variables, file, "variables", errors);
        builder.ReadVariables(reader);
        // Finish comes first in the condition so that it runs, and reports unread fields, even
        // after an earlier failure.
        ok = reader.Finish() && ok;
    }
    JsonReader reader(root, file, "root", errors);
    std::unique_ptr<Task> task = builder.Build(reader);
    builder.ResolveReferences(reader);
    ok = reader.Finish() && ok && task != nullptr;
    if (ok)
        out = std::move(task);
    return ok;
}

}  // namespace

BehaviorTreeAsset::BehaviorTreeAsset() = default;
BehaviorTreeAsset::~BehaviorTreeAsset() = default;

void BehaviorTreeAsset::Deserialize(JsonReader& reader) {
    m_file = reader.File();
    const nlohmann::json* variables = reader.Raw("variables");
    const nlohmann::json* root = reader.Raw("root");
    if (!root) {
        reader.Error("root", "missing field");
        return;
    }
    // Deep copies, so later builds do not depend on the reader's document.
    m_variables = variables ? std::make_unique<nlohmann::json>(*variables) : nullptr;
    m_root = std::make_unique<nlohmann::json>(*root);
    // A trial build reports every broken node now, with its path.
    VariableTable table;
    std::unique_ptr<Task> task;
    // Collected apart, then passed on through the caller's reader with the inner path put in front
    // of the message, as in "root.type: unknown task type".
    ContentErrors errors;
    if (!BuildFrom(m_variables.get(), *m_root, m_file, nullptr, table, task, errors)) {
        for (const ContentError& error : errors)
            reader.Error("", (error.field.empty() ? "" : error.field + ": ") + error.message);
    }
}

bool BehaviorTreeAsset::Instantiate(BehaviorTree& owner, VariableTable& variables,
                                    std::unique_ptr<Task>& root, ContentErrors& errors) const {
    if (!m_root) {
        errors.Add(m_file, "root", "the tree asset holds no tree");
        return false;
    }
    if (!BuildFrom(m_variables.get(), *m_root, m_file, &owner, variables, root, errors))
        return false;
    // Awake calls wait until all references are resolved, and the trial build never makes them.
    AwakeAll(*root);
    return true;
}

std::unique_ptr<BehaviorTreeAsset> BehaviorTreeAsset::FromText(std::string_view text,
                                                               ContentErrors& errors) {
    nlohmann::json json;
    if (!ParseJsonText(text, "tree", json, errors))
        return nullptr;
    auto asset = std::make_unique<BehaviorTreeAsset>();
    JsonReader reader(json, "tree", "", errors);
    std::string type;
    // Read only so that Finish accepts the field; Deserialize does not look at it.
    reader.Optional("type", type);
    asset->Deserialize(reader);
    if (!reader.Finish())
        return nullptr;
    return asset;
}

REGISTER_ASSET(BehaviorTreeAsset);

}  // namespace platform
