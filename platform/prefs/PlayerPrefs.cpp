#include "platform/prefs/PlayerPrefs.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <variant>

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Value = std::variant<int, float, std::string>;

struct State {
    std::map<std::string, Value, std::less<>> values;
    bool loaded = false;
    // Set while prefs.json holds data that could not be read or moved aside:
    // saving would destroy it.
    bool saveBlocked = false;
};

State& GetState() {
    static State state;
    return state;
}

State& Loaded() {
    State& state = GetState();
    if (!state.loaded)
        PlayerPrefs::Load();
    return state;
}

fs::path PrefsPath() {
    return Application::persistentDataPath() / "prefs.json";
}

// JSON has no literal for these, so they are stored as text.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";

json FloatToJson(float value) {
    if (std::isnan(value))
        return kNaN;
    if (std::isinf(value))
        return value > 0 ? kInfinity : kNegativeInfinity;
    return value;
}

bool FloatFromText(std::string_view text, float& out) {
    if (text == kNaN) {
        out = std::numeric_limits<float>::quiet_NaN();
    } else if (text == kInfinity) {
        out = std::numeric_limits<float>::infinity();
    } else if (text == kNegativeInfinity) {
        out = -std::numeric_limits<float>::infinity();
    } else {
        return false;
    }
    return true;
}

// Reads the whole file or nothing: a file with any fault is treated as corrupt.
bool Parse(std::string_view text, const std::string& name,
           std::map<std::string, Value, std::less<>>& values, ContentErrors& errors) {
    json root;
    if (!ParseJsonText(text, name, root, errors))
        return false;
    std::map<std::string, Value, std::less<>> parsed;
    auto store = [&](JsonReader& section, const std::string& key, Value value) {
        if (!parsed.emplace(key, std::move(value)).second) {
            section.Error(key, "stored with more than one type");
        }
    };

    JsonReader reader(root, name, "", errors);
    reader.Object(
        "ints",
        [&](JsonReader& section) {
            for (const std::string& key : section.Keys()) {
                int32_t value = 0;
                if (section.Required(key, value))
                    store(section, key, value);
            }
        },
        false);
    reader.Object(
        "floats",
        [&](JsonReader& section) {
            for (const std::string& key : section.Keys()) {
                float value = 0;
                const json* raw = section.Raw(key);
                if (raw->is_string()) {
                    if (FloatFromText(raw->get_ref<const std::string&>(), value)) {
                        store(section, key, value);
                    } else {
                        section.Error(key, "expected a number");
                    }
                } else if (section.Required(key, value)) {
                    store(section, key, value);
                }
            }
        },
        false);
    reader.Object(
        "strings",
        [&](JsonReader& section) {
            for (const std::string& key : section.Keys()) {
                std::string value;
                if (section.Required(key, value))
                    store(section, key, std::move(value));
            }
        },
        false);
    if (!reader.Finish())
        return false;
    values = std::move(parsed);
    return true;
}

// The first free name of "prefs.json.corrupt", "prefs.json.corrupt.1", ...,
// so an older corrupt file is never replaced.
fs::path AsideName(const fs::path& path) {
    fs::path aside = path;
    aside += ".corrupt";
    std::error_code ec;
    for (int i = 1; fs::exists(fs::symlink_status(aside, ec)); ++i) {
        aside = path;
        aside += ".corrupt." + std::to_string(i);
    }
    return aside;
}

}  // namespace

bool PlayerPrefs::Load() {
    State& state = GetState();
    state.values.clear();
    state.loaded = true;
    state.saveBlocked = false;

    const fs::path path = PrefsPath();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)))
        return true;

    std::string text;
    if (!File::ReadAllText(path, text)) {
        state.saveBlocked = true;
        Debug::LogError("[ERROR] PlayerPrefs: cannot read " + path.string() +
                        "; starting with no prefs and not saving over it");
        return false;
    }
    ContentErrors errors;
    if (Parse(text, path.string(), state.values, errors))
        return true;

    const fs::path aside = AsideName(path);
    if (File::Move(path, aside)) {
        Debug::LogError("[ERROR] PlayerPrefs: " + path.string() + " is corrupt; kept it as " +
                        aside.string() + " and starting with no prefs:\n" + errors.ToString());
    } else {
        state.saveBlocked = true;
        Debug::LogError("[ERROR] PlayerPrefs: " + path.string() +
                        " is corrupt and could not be moved aside; starting with no prefs and "
                        "not saving over it:\n" +
                        errors.ToString());
    }
    return false;
}

bool PlayerPrefs::Save() {
    State& state = Loaded();
    const fs::path path = PrefsPath();
    if (state.saveBlocked) {
        Debug::LogError("[ERROR] PlayerPrefs: not saving over " + path.string() +
                        ", which holds prefs that could not be read");
        return false;
    }
    json ints = json::object();
    json floats = json::object();
    json strings = json::object();
    for (const auto& [key, value] : state.values) {
        if (const int* i = std::get_if<int>(&value)) {
            ints[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            floats[key] = FloatToJson(*f);
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    const json root = {
        {"ints", std::move(ints)}, {"floats", std::move(floats)}, {"strings", std::move(strings)}};
    std::string text;
    try {
        text = root.dump(2);
    } catch (const json::type_error&) {
        Debug::LogWarning(
            "[WARNING] PlayerPrefs: a key or value is not valid UTF-8; its bad bytes are saved "
            "as U+FFFD");
        text = root.dump(2, ' ', false, json::error_handler_t::replace);
    }
    text += '\n';
    return File::WriteAtomic(path, text);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Loaded().values.insert_or_assign(std::string(key), value);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const auto& values = Loaded().values;
    const auto it = values.find(key);
    const int* value = it == values.end() ? nullptr : std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Loaded().values.insert_or_assign(std::string(key), value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const auto& values = Loaded().values;
    const auto it = values.find(key);
    const float* value = it == values.end() ? nullptr : std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Loaded().values.insert_or_assign(std::string(key), std::string(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto& values = Loaded().values;
    const auto it = values.find(key);
    const std::string* value = it == values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Loaded().values.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& values = Loaded().values;
    if (const auto it = values.find(key); it != values.end())
        values.erase(it);
}

void PlayerPrefs::DeleteAll() {
    Loaded().values.clear();
}

// A new run reads the preferences of its own data folder, as an app does
// when it starts; what a run before it did not save is gone.
REGISTER_RUN_STATE_RESET(PlayerPrefs::ResetForTests);

void PlayerPrefs::ResetForTests() {
    State& state = GetState();
    state.values.clear();
    state.loaded = false;
    state.saveBlocked = false;
}

}  // namespace platform
