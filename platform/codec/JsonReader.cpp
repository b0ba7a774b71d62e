/*
 * Turns JSON text or files into a json tree and reads typed fields out of it, collecting faults in
 * a shared ContentErrors instead of stopping at the first. A JsonReader wraps one node: a typed
 * read looks up the key, notes it as asked for, converts into a copy and assigns only on success.
 * Object and Array make child readers that add to the same error list and pass failure up to their
 * parent. Finish comes last, because it reports the keys nobody has asked for by then. Readers
 * hold pointers to the tree and the error list, so both must outlive them.
 */
#include "platform/codec/JsonReader.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {
using nlohmann::json;

namespace {

// nlohmann's own position rule: every character read, the end of input
// included, advances the column, and a line break starts column 0.
std::string Position(std::string_view text, size_t bytesRead) {
    size_t line = 1;
    size_t column = 0;
    for (size_t i = 0; i < bytesRead; ++i) {
        if (i < text.size() && text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's message without its "[json.exception.name.id] " prefix and, for
// a parse error, without the position, which is reported in our own form.
std::string ExceptionText(const json::exception& error) {
    std::string_view what = error.what();
    if (const size_t end = what.find("] "); end != std::string_view::npos)
        what.remove_prefix(end + 2);
    if (what.starts_with("parse error")) {
        if (const size_t colon = what.find(": "); colon != std::string_view::npos) {
            what.remove_prefix(colon + 2);
        }
    }
    return std::string(what);
}

// Success is judged by error being empty at the end, so the caller must pass it in empty. The
// content is appended to text, which may hold part of the file after a failed read.
bool ReadFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal may interrupt the call before data arrives; that is no fault of the file, so
        // the read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // The message is taken before close, which may change errno. On Linux a directory can be
        // opened this way and fails only here.
        if (n < 0)
            error = std::strerror(errno);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return error.empty();
}

// Each Convert leaves out untouched on failure and says what was expected;
// suffix locates the fault below the field ("[2]" for an array element).
bool ConvertInteger(const json& value, int64_t low, int64_t high, int64_t& out,
                    std::string& message) {
    // This holds for signed and unsigned values but not for floating-point ones, so 1.0 and 1e3
    // are refused although they are whole numbers.
    if (!value.is_number_integer()) {
        message = "expected an integer";
        return false;
    }
    // nlohmann stores a non-negative literal as unsigned, and one above the int64_t maximum would
    // turn negative if read as signed: 18446744073709551615 would become -1. The unsigned branch
    // skips the lower bound, which is right only while low is not above zero and high is not
    // negative.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= static_cast<uint64_t>(high)
                          : value.get<int64_t>() >= low && value.get<int64_t>() <= high;
    if (!fits) {
        message = "expected an integer from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    out = value.is_number_unsigned() ? static_cast<int64_t>(value.get<uint64_t>())
                                     : value.get<int64_t>();
    return true;
}

// Both limits of Int must fit in int64_t, so this does not suit uint64_t. For uint8_t, 300 is
// refused with "expected an integer from 0 to 255".
template <class Int>
bool ConvertRanged(const json& value, Int& out, std::string& message) {
    int64_t wide = 0;
    if (!ConvertInteger(value, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(),
                        wide, message)) {
        return false;
    }
    out = static_cast<Int>(wide);
    return true;
}

bool ToFloat(const json& value, float& out) {
    if (!value.is_number())
        return false;
    const double wide = value.get<double>();
    // Converting a double outside the float range, such as 1e39, is undefined behaviour, so it is
    // refused before the cast.
    if (std::fabs(wide) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(wide);
    return true;
}

// count must not exceed 4, the size of the local buffer. Filling that buffer first keeps out
// unchanged when a later element is bad, so a caller can try one length after another on the same
// array.
bool Floats(const json& value, size_t count, float* out) {
    if (!value.is_array() || value.size() != count)
        return false;
    float parsed[4];
    for (size_t i = 0; i < count; ++i) {
        if (!ToFloat(value[i], parsed[i]))
            return false;
    }
    std::copy(parsed, parsed + count, out);
    return true;
}

std::string ArrayOfNumbers(size_t count) {
    return "expected an array of " + std::to_string(count) + " numbers";
}

// The overloads share one parameter list so that ReadField and ConvertList can pick one by the
// type of out. Those that blame the field as a whole leave the suffix unnamed.
bool Convert(const json& value, bool& out, std::string&, std::string& message) {
    if (!value.is_boolean()) {
        message = "expected a boolean";
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool Convert(const json& value, int32_t& out, std::string&, std::string& message) {
    return ConvertRanged(value, out, message);
}
bool Convert(const json& value, int64_t& out, std::string&, std::string& message) {
    return ConvertRanged(value, out, message);
}
bool Convert(const json& value, uint32_t& out, std::string&, std::string& message) {
    return ConvertRanged(value, out, message);
}
bool Convert(const json& value, uint8_t& out, std::string&, std::string& message) {
    return ConvertRanged(value, out, message);
}

bool Convert(const json& value, float& out, std::string&, std::string& message) {
    // ToFloat fails alike for a wrong type and for a number too large, so the type is tested first
    // to give each its own message.
    if (!value.is_number()) {
        message = "expected a number";
        return false;
    }
    if (!ToFloat(value, out)) {
        message = "expected a number within the float range";
        return false;
    }
    return true;
}

bool Convert(const json& value, double& out, std::string&, std::string& message) {
    if (!value.is_number()) {
        message = "expected a number";
        return false;
    }
    // Integers are accepted as well; beyond 2^53 they may be rounded.
    out = value.get<double>();
    return true;
}

bool Convert(const json& value, std::string& out, std::string&, std::string& message) {
    if (!value.is_string()) {
        message = "expected a string";
        return false;
    }
    out = value.get_ref<const std::string&>();
    return true;
}

bool Convert(const json& value, Vector2& out, std::string&, std::string& message) {
    float v[2];
    if (!Floats(value, 2, v)) {
        message = ArrayOfNumbers(2);
        return false;
    }
    out.x = v[0];
    out.y = v[1];
    return true;
}

bool Convert(const json& value, Vector3& out, std::string&, std::string& message) {
    float v[3];
    if (!Floats(value, 3, v)) {
        message = ArrayOfNumbers(3);
        return false;
    }
    out.x = v[0];
    out.y = v[1];
    out.z = v[2];
    return true;
}

bool Convert(const json& value, Vector4& out, std::string&, std::string& message) {
    float v[4];
    if (!Floats(value, 4, v)) {
        message = ArrayOfNumbers(4);
        return false;
    }
    out.x = v[0];
    out.y = v[1];
    out.z = v[2];
    out.w = v[3];
    return true;
}

bool Convert(const json& value, Quaternion& out, std::string&, std::string& message) {
    float v[4];
    // The length of the array decides its meaning, and Floats wants an exact length, so at most
    // one of the two calls can succeed. An array of the right length with a bad element fails both
    // and gets the message at the end.
    if (Floats(value, 3, v)) {
        out = Quaternion::Euler(v[0], v[1], v[2]);
        return true;
    }
    if (Floats(value, 4, v)) {
        // Rotation math assumes unit length, so hand-typed components are
        // normalised; all zeros is no rotation at all.
        if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0) {
            message = "expected a rotation, not a zero quaternion";
            return false;
        }
        // For example, [0, 0, 0, 2] is stored as [0, 0, 0, 1].
        out = Quaternion::Normalize(Quaternion(v[0], v[1], v[2], v[3]));
        return true;
    }
    message = "expected an array of 3 Euler angles or 4 quaternion components";
    return false;
}

bool Convert(const json& value, Color& out, std::string&, std::string& message) {
    if (value.is_string()) {
        // The text is parsed into a local, so out stays as it was whatever a failed parse leaves
        // behind.
        Color parsed;
        const std::string& text = value.get_ref<const std::string&>();
        if (!ColorUtility::TryParseHtmlString(text, parsed)) {
            message =
                "expected an html color like \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + text + "\"";
            return false;
        }
        out = parsed;
        return true;
    }
    // Alpha starts at 1 and only the four-number form replaces it, so [1, 0, 0] gives an opaque
    // red.
    float v[4] = {0, 0, 0, 1};
    if (!Floats(value, 3, v) && !Floats(value, 4, v)) {
        message = "expected an array of 3 or 4 numbers or an html color string";
        return false;
    }
    out.r = v[0];
    out.g = v[1];
    out.b = v[2];
    out.a = v[3];
    return true;
}

template <class T>
bool ConvertList(const json& value, std::vector<T>& out, std::string& suffix, std::string& message,
                 const char* expected) {
    if (!value.is_array()) {
        message = expected;
        return false;
    }
    // The list is built aside and replaces out as a whole, without merging: an empty array leaves
    // out empty, and one bad element leaves it as it was.
    std::vector<T> items(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        T item{};
        if (!Convert(value[i], item, suffix, message)) {
            // ReadField appends this to the key, so a bad third element of "ids" is reported at
            // "ids[2]". The conversion stops there, so one list gives at most one error.
            suffix = "[" + std::to_string(i) + "]";
            return false;
        }
        items[i] = std::move(item);
    }
    out = std::move(items);
    return true;
}

bool Convert(const json& value, std::vector<int32_t>& out, std::string& suffix,
             std::string& message) {
    return ConvertList(value, out, suffix, message, "expected an array of integers");
}
bool Convert(const json& value, std::vector<float>& out, std::string& suffix,
             std::string& message) {
    return ConvertList(value, out, suffix, message, "expected an array of numbers");
}
bool Convert(const json& value, std::vector<std::string>& out, std::string& suffix,
             std::string& message) {
    return ConvertList(value, out, suffix, message, "expected an array of strings");
}

}  // namespace

bool ParseJsonText(std::string_view text, std::string_view sourceName, json& out,
                   ContentErrors& errors) {
    try {
        // parse throws before the assignment takes place, so out keeps its old value when the text
        // is bad.
        out = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::parse_error& error) {
        // parse_error has to be caught ahead of its base class json::exception, or the byte offset
        // needed for the position would be lost.
        errors.Add(std::string(sourceName), "",
                   Position(text, error.byte) + ": " + ExceptionText(error));
    } catch (const json::exception& error) {
        // Number overflow is reported as out_of_range, which has no position.
        errors.Add(std::string(sourceName), "", ExceptionText(error));
    } catch (const std::exception& error) {
        // Takes what is not one of nlohmann's own types, such as std::bad_alloc.
        errors.Add(std::string(sourceName), "", error.what());
    }
    return false;
}

bool ParseJsonFile(const std::filesystem::path& path, json& out, ContentErrors& errors) {
    std::string text;
    std::string error;
    if (!ReadFile(path, text, error)) {
        errors.Add(path.string(), "", "cannot read file: " + error);
        return false;
    }
    // An empty file is read without error and then fails here as a parse error.
    return ParseJsonText(text, path.string(), out, errors);
}

JsonReader::JsonReader(const json& node, std::string file, std::string path, ContentErrors& errors)
    : m_node(&node),
      m_file(std::move(file)),
      m_path(std::move(path)),
      m_errors(&errors),
      m_isObject(node.is_object()) {
    // This is the one report for a node of the wrong type. Later typed reads return false without
    // adding an error for each field.
    if (!m_isObject)
        Error("", "expected an object");
}

// Under the path "a", the field "b" gives "a.b" and "[2]" gives "a[2]". An empty field stands for
// the node itself, and at the root the field stands alone.
std::string JsonReader::FieldPath(std::string_view field) const {
    if (m_path.empty())
        return std::string(field);
    if (field.empty())
        return m_path;
    std::string path = m_path;
    if (field.front() != '[')
        path += '.';
    path += field;
    return path;
}

// Outside readers such as ReadAnimationCurve call this too. Setting m_failed along with the
// message lets a parent's Object or Array call learn of the fault.
void JsonReader::Error(std::string_view field, std::string_view message) {
    m_failed = true;
    m_errors->Add(m_file, FieldPath(field), std::string(message));
}

const json* JsonReader::Lookup(std::string_view key) {
    if (!m_isObject)
        return nullptr;
    // The key is noted before its value is judged, so a field with a bad value is not reported a
    // second time as unknown by Finish.
    if (m_read.find(key) == m_read.end())
        m_read.emplace(key);
    const auto it = m_node->find(key);
    // nullptr means that the key is absent. An explicit JSON null is a value that is present, so a
    // typed read goes on to refuse it even when the field is optional.
    return it == m_node->end() ? nullptr : &*it;
}

// An absent optional field returns true with out untouched, so true does not prove that a value
// was read.
template <class T>
bool JsonReader::ReadField(std::string_view key, bool required, T& out) {
    if (!m_isObject)
        return false;
    const json* value = Lookup(key);
    if (value == nullptr) {
        if (!required)
            return true;
        Error(key, "missing required field");
        return false;
    }
    // Starting from a copy keeps the caller's default in out until the conversion has succeeded.
    T parsed = out;
    std::string suffix;
    std::string message;
    if (!Convert(*value, parsed, suffix, message)) {
        Error(std::string(key) + suffix, message);
        return false;
    }
    out = std::move(parsed);
    return true;
}

// ReadField and Convert are defined only here, so these overloads fix the types other code can
// read. A new type needs its own Convert as well as a Required and an Optional overload.
bool JsonReader::Required(std::string_view key, bool& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, int32_t& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, int64_t& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, uint32_t& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, uint8_t& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, float& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, double& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, std::string& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, Vector2& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, Vector3& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, Vector4& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, Quaternion& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, Color& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, std::vector<int32_t>& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, std::vector<float>& out) {
    return ReadField(key, true, out);
}
bool JsonReader::Required(std::string_view key, std::vector<std::string>& out) {
    return ReadField(key, true, out);
}

// For the Optional overloads, false means that the field is present but unusable, or that the node
// is not an object.
bool JsonReader::Optional(std::string_view key, bool& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, int32_t& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, int64_t& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, uint32_t& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, uint8_t& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, float& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, double& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, std::string& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, Vector2& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, Vector3& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, Vector4& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, Quaternion& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, Color& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, std::vector<int32_t>& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, std::vector<float>& out) {
    return ReadField(key, false, out);
}
bool JsonReader::Optional(std::string_view key, std::vector<std::string>& out) {
    return ReadField(key, false, out);
}

// assign gets the text, stores the matching value itself and returns false for a name it does not
// know, which keeps this function free of the enum's type.
bool JsonReader::ReadEnum(std::string_view key, bool required,
                          const std::function<bool(std::string_view)>& assign) {
    if (!m_isObject)
        return false;
    const json* value = Lookup(key);
    if (value == nullptr) {
        if (!required)
            return true;
        Error(key, "missing required field");
        return false;
    }
    if (!value->is_string()) {
        Error(key, "expected a string");
        return false;
    }
    const std::string& name = value->get_ref<const std::string&>();
    if (!assign(name)) {
        Error(key, "unknown value '" + name + "'");
        return false;
    }
    return true;
}

bool JsonReader::Object(std::string_view key, const std::function<void(JsonReader&)>& read,
                        bool required) {
    if (!m_isObject)
        return false;
    const json* value = Lookup(key);
    if (value == nullptr) {
        if (!required)
            return true;
        Error(key, "missing required field");
        return false;
    }
    JsonReader child(*value, m_file, FieldPath(key), *m_errors);
    // A child that is not an object has already reported that in its constructor, so read can rely
    // on getting an object.
    if (child.m_isObject)
        read(child);
    // Finish has to follow read, since it takes any key that read did not ask for as unknown. The
    // child's errors are already in the shared list, so the parent takes over only the flag.
    if (!child.Finish())
        m_failed = true;
    return child.Ok();
}

bool JsonReader::Array(std::string_view key,
                       const std::function<void(JsonReader& element, size_t index)>& read,
                       bool required) {
    if (!m_isObject)
        return false;
    const json* value = Lookup(key);
    if (value == nullptr) {
        if (!required)
            return true;
        Error(key, "missing required field");
        return false;
    }
    if (!value->is_array()) {
        Error(key, "expected an array");
        return false;
    }
    bool ok = true;
    const std::string path = FieldPath(key);
    for (size_t i = 0; i < value->size(); ++i) {
        JsonReader element((*value)[i], m_file, path + "[" + std::to_string(i) + "]", *m_errors);
        // An element that is not an object is reported and passed over, and index still gives the
        // position in the file's array. An empty array succeeds without a call to read.
        if (element.m_isObject)
            read(element, i);
        // Finish stands to the left of && so that it runs for every element. The other way round,
        // unknown fields after the first bad element would go unreported.
        ok = element.Finish() && ok;
    }
    if (!ok)
        m_failed = true;
    return ok;
}

// This counts as reading the field, so Finish will not report the key. Checking the value and
// reporting its faults is left to the caller.
const json* JsonReader::Raw(std::string_view key) {
    return Lookup(key);
}

// Unlike Raw, this does not note the key as read: a key that is only tested here is still unknown
// to Finish.
bool JsonReader::Has(std::string_view key) const {
    return m_isObject && m_node->find(key) != m_node->end();
}

// The names come sorted and not in file order, because nlohmann::json keeps its objects in a
// std::map. Listing them does not mark them as read.
std::vector<std::string> JsonReader::Keys() const {
    std::vector<std::string> keys;
    if (!m_isObject)
        return keys;
    for (const auto& item : m_node->items())
        keys.push_back(item.key());
    return keys;
}

bool JsonReader::Finish() {
    // A second call returns the result without listing the unknown fields again, and a node that
    // is not an object has no fields to check.
    if (m_finished || !m_isObject) {
        m_finished = true;
        return Ok();
    }
    m_finished = true;
    for (const auto& item : m_node->items()) {
        if (m_read.find(item.key()) == m_read.end())
            Error(item.key(), "unknown field");
    }
    return Ok();
}

}  // namespace platform
