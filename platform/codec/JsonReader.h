// The one loader of content files: reads typed fields out of a JSON object,
// collecting every error with the file and the field's full path, and reports
// the fields nobody read so a misspelt key never passes silently.
#pragma once

#include "platform/codec/ContentError.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// Parse the whole text or file; on failure out is untouched and the error,
// with "line L, column C" for a syntax error, is added. Nothing throws.
bool ParseJsonFile(const std::filesystem::path& path, nlohmann::json& out, ContentErrors& errors);
bool ParseJsonText(std::string_view text, std::string_view sourceName, nlohmann::json& out,
                   ContentErrors& errors);

class JsonReader {
public:
    // path is the node's place in the file ("" for the root); a node that is
    // not an object is reported at once and every read from it fails.
    JsonReader(const nlohmann::json& node, std::string file, std::string path,
               ContentErrors& errors);

    // Required: a missing field is an error. Optional: a missing field leaves
    // out untouched and succeeds. Both fail, leaving out untouched, on a value
    // of the wrong type or range. Every key asked for counts as read.
    bool Required(std::string_view key, bool& out);
    bool Required(std::string_view key, int32_t& out);
    bool Required(std::string_view key, int64_t& out);
    bool Required(std::string_view key, uint32_t& out);
    bool Required(std::string_view key, uint8_t& out);
    bool Required(std::string_view key, float& out);
    bool Required(std::string_view key, double& out);
    bool Required(std::string_view key, std::string& out);
    bool Required(std::string_view key, Vector2& out);
    bool Required(std::string_view key, Vector3& out);
    bool Required(std::string_view key, Vector4& out);
    // [x, y, z] Euler degrees, or [x, y, z, w], normalised.
    bool Required(std::string_view key, Quaternion& out);
    // [r, g, b], [r, g, b, a] (alpha 1 when left out) or "#RRGGBB(AA)".
    bool Required(std::string_view key, Color& out);
    bool Required(std::string_view key, std::vector<int32_t>& out);
    bool Required(std::string_view key, std::vector<float>& out);
    bool Required(std::string_view key, std::vector<std::string>& out);

    bool Optional(std::string_view key, bool& out);
    bool Optional(std::string_view key, int32_t& out);
    bool Optional(std::string_view key, int64_t& out);
    bool Optional(std::string_view key, uint32_t& out);
    bool Optional(std::string_view key, uint8_t& out);
    bool Optional(std::string_view key, float& out);
    bool Optional(std::string_view key, double& out);
    bool Optional(std::string_view key, std::string& out);
    bool Optional(std::string_view key, Vector2& out);
    bool Optional(std::string_view key, Vector3& out);
    bool Optional(std::string_view key, Vector4& out);
    bool Optional(std::string_view key, Quaternion& out);
    bool Optional(std::string_view key, Color& out);
    bool Optional(std::string_view key, std::vector<int32_t>& out);
    bool Optional(std::string_view key, std::vector<float>& out);
    bool Optional(std::string_view key, std::vector<std::string>& out);

    // An enum written as one of the names; E is taken from out, so names may
    // be a plain array of pairs.
    template <class E>
    bool RequiredEnum(std::string_view key, E& out,
                      std::type_identity_t<std::span<const std::pair<std::string_view, E>>> names) {
        return ReadEnum(key, true, [&](std::string_view name) { return Match(name, names, out); });
    }
    template <class E>
    bool OptionalEnum(std::string_view key, E& out,
                      std::type_identity_t<std::span<const std::pair<std::string_view, E>>> names) {
        return ReadEnum(key, false, [&](std::string_view name) { return Match(name, names, out); });
    }

    // Reads a nested object through a reader whose path is "parent.key"; the
    // child is finished afterwards, so its unknown fields are reported too.
    // True when the child and everything below it had no error.
    bool Object(std::string_view key, const std::function<void(JsonReader&)>& read, bool required);
    // Reads an array of objects, each through a reader with path "key[index]",
    // finished like a child object.
    bool Array(std::string_view key,
               const std::function<void(JsonReader& element, size_t index)>& read, bool required);
    // An array of records, each read through T's `bool Deserialize(JsonReader&)`,
    // which answers whether the element read cleanly; only those are appended.
    template <class T>
    bool Records(std::string_view key, std::vector<T>& out, bool required) {
        return Array(
            key,
            [&out](JsonReader& element, size_t) {
                T record;
                if (record.Deserialize(element))
                    out.push_back(std::move(record));
            },
            required);
    }

    // The raw value, or null when absent; marks it read. For free-form data.
    const nlohmann::json* Raw(std::string_view key);
    // Neither of these marks anything read.
    bool Has(std::string_view key) const;
    std::vector<std::string> Keys() const;

    // Adds an error for a field of this node (the node itself when empty).
    void Error(std::string_view field, std::string_view message);

    // Reports every field never read as "unknown field" (once, however often
    // it is called) and returns Ok().
    bool Finish();
    // Whether this reader and every child it made added no error.
    bool Ok() const { return !m_failed; }

    // Where this reader collects its errors, for readers of nested files.
    ContentErrors& Errors() const { return *m_errors; }
    const std::string& File() const { return m_file; }
    const std::string& Path() const { return m_path; }
    const nlohmann::json& Node() const { return *m_node; }
    // The full path of a field of this node.
    std::string FieldPath(std::string_view field) const;

private:
    template <class T>
    bool ReadField(std::string_view key, bool required, T& out);
    // Null when the key is absent or this node is not an object; marks it read.
    const nlohmann::json* Lookup(std::string_view key);
    bool ReadEnum(std::string_view key, bool required,
                  const std::function<bool(std::string_view)>& assign);

    template <class E>
    static bool Match(std::string_view name, std::span<const std::pair<std::string_view, E>> names,
                      E& out) {
        for (const auto& [candidate, value] : names) {
            if (candidate == name) {
                out = value;
                return true;
            }
        }
        return false;
    }

    const nlohmann::json* m_node;
    std::string m_file;
    std::string m_path;
    ContentErrors* m_errors;
    std::set<std::string, std::less<>> m_read;
    bool m_isObject = false;
    bool m_failed = false;
    bool m_finished = false;
};

}  // namespace platform
