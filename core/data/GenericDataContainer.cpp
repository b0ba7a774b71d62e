#include "core/data/GenericDataContainer.h"

#include <limits>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/util/TypeName.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

namespace {

using nlohmann::ordered_json;

// Deeper documents are refused: writing and copying nested values recurses.
constexpr int MAX_JSON_DEPTH = 256;

// Builds one JSON value from what a boxed value writes.
class JsonBuilder final : public JsonValueSink {
public:
    void Null() override { Put(nullptr); }
    void Bool(bool value) override { Put(value); }
    void Signed(int64_t value) override { Put(value); }
    void Unsigned(uint64_t value) override { Put(value); }
    void Float(double value) override { Put(value); }
    void Text(std::string_view value) override { Put(std::string(value)); }
    void Json(const ordered_json& value) override { Put(value); }
    void JsonText(std::string_view json) override {
        ordered_json parsed = ordered_json::parse(json, nullptr, false);
        // A record whose own text is no JSON is kept as that text.
        if (parsed.is_discarded())
            Put(std::string(json));
        else
            Put(std::move(parsed));
    }
    void BeginArray() override { m_open.push_back(ordered_json::array()); }
    void EndArray() override {
        ordered_json array = std::move(m_open.back());
        m_open.pop_back();
        Put(std::move(array));
    }
    void EmptyObject() override { Put(ordered_json::object()); }

    ordered_json Take() { return std::move(m_result); }

private:
    void Put(ordered_json value) {
        if (m_open.empty())
            m_result = std::move(value);
        else
            m_open.back().push_back(std::move(value));
    }
    ordered_json m_result;
    std::vector<ordered_json> m_open;
};

std::string Dump(const ordered_json& json) {
    // Texts need not be valid UTF-8; a bad sequence must not throw.
    return json.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::string TypeName(const std::type_info& type) {
    if (type == typeid(std::string))
        return "string";
    if (type == typeid(ordered_json))
        return "ordered_json";
    return TypeNameOf(type);
}

template <class T>
void SetBoxed(std::any& value, const std::type_info*& type,
              void (*&write)(const std::any&, JsonValueSink&), T v) {
    value = std::move(v);
    type = &typeid(T);
    write = &data_detail::WriteBoxed<T>;
}

}  // namespace

const GenericDataContainer::Entry* GenericDataContainer::Find(std::string_view key) const {
    for (const Entry& entry : m_keyValues) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

GenericDataContainer::Entry* GenericDataContainer::Find(std::string_view key) {
    return const_cast<Entry*>(std::as_const(*this).Find(key));
}

void GenericDataContainer::Put(Entry entry) {
    if (Entry* present = Find(entry.key))
        *present = std::move(entry);
    else
        m_keyValues.push_back(std::move(entry));
}

void GenericDataContainer::LogDuplicate(std::string_view key) {
    platform::Debug::LogError(platform::Format("[ERROR] Duplicated key: {0}", key));
}

void GenericDataContainer::LogWrongType(const std::type_info& asked, const Entry& entry) {
    std::string valueText = "null";
    if (entry.value.has_value()) {
        JsonBuilder builder;
        entry.write(entry.value, builder);
        const ordered_json json = builder.Take();
        if (json.is_string())
            valueText = json.get<std::string>();
        else if (json.is_boolean())
            valueText = json.get<bool>() ? "True" : "False";
        else
            valueText = Dump(json);
    }
    platform::Debug::LogError(platform::Format(
        "[ERROR] Can't get value from the data container; Given Type: {0} Object Type: {1} "
        "Key: {2} Value: {3}",
        TypeName(asked), entry.type != nullptr ? TypeName(*entry.type) : std::string("null"),
        entry.key, valueText));
}

void GenericDataContainer::Recycle(bool /*recycleAll*/) {
    m_keyValues.clear();
}

void GenericDataContainer::CopyFrom(const GenericDataContainer& other) {
    if (&other == this)
        return;
    Recycle();
    for (const Entry& entry : other.m_keyValues) {
        if (entry.value.has_value())
            m_keyValues.push_back(entry);
    }
}

std::string GenericDataContainer::ToJson() const {
    ordered_json object = ordered_json::object();
    for (const Entry& entry : m_keyValues) {
        JsonBuilder builder;
        if (entry.value.has_value())
            entry.write(entry.value, builder);
        else
            builder.Null();
        object[entry.key] = builder.Take();
    }
    return Dump(object);
}

bool GenericDataContainer::FromJson(std::string_view jsonString) {
    Recycle();
    return UpdateOrCreateValues(jsonString);
}

bool GenericDataContainer::UpdateOrCreateValues(std::string_view keyValuesJSON) {
    if (keyValuesJSON.empty())
        return false;
    bool tooDeep = false;
    const auto watchDepth = [&tooDeep](int depth, ordered_json::parse_event_t, ordered_json&) {
        if (depth > MAX_JSON_DEPTH)
            tooDeep = true;
        return true;
    };
    ordered_json parsed = ordered_json::parse(keyValuesJSON, watchDepth, false);
    if (parsed.is_discarded() || tooDeep || !parsed.is_object()) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Received JSON isn't empty but can't be converted to "
                             "Dictionary<string,object> JSON: {0}",
                             keyValuesJSON));
        return false;
    }
    for (auto& [key, json] : parsed.items()) {
        Entry entry;
        entry.key = key;
        switch (json.type()) {
            case ordered_json::value_t::boolean:
                SetBoxed(entry.value, entry.type, entry.write, json.get<bool>());
                break;
            case ordered_json::value_t::number_integer:
            case ordered_json::value_t::number_unsigned:
                if (json.is_number_unsigned() &&
                    json.get<uint64_t>() > uint64_t{std::numeric_limits<int64_t>::max()}) {
                    SetBoxed(entry.value, entry.type, entry.write, json.get<uint64_t>());
                } else if (const auto whole = json.get<int64_t>();
                           whole >= std::numeric_limits<int32_t>::min() &&
                           whole <= std::numeric_limits<int32_t>::max()) {
                    SetBoxed(entry.value, entry.type, entry.write, static_cast<int32_t>(whole));
                } else {
                    SetBoxed(entry.value, entry.type, entry.write, whole);
                }
                break;
            case ordered_json::value_t::number_float:
                SetBoxed(entry.value, entry.type, entry.write, json.get<double>());
                break;
            case ordered_json::value_t::string:
                SetBoxed(entry.value, entry.type, entry.write, json.get<std::string>());
                break;
            case ordered_json::value_t::array:
            case ordered_json::value_t::object:
                SetBoxed(entry.value, entry.type, entry.write, std::move(json));
                break;
            default:  // null, and nothing else a parsed document holds
                break;
        }
        Put(std::move(entry));
    }
    return true;
}

}  // namespace game
