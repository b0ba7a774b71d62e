#include "platform/prefs/PlayerPrefs.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Value = std::variant<int, float, std::string>;

// What prefs.json holds when no write of ours is known to have put the
// values there.
constexpr uint64_t kNotOnDisk = UINT64_MAX;

struct State {
    std::map<std::string, Value, std::less<>> values;
    bool loaded = false;
    // Set while prefs.json holds data that could not be read or moved aside:
    // saving would destroy it.
    bool saveBlocked = false;

    // Counts the changes of the values; a load or a reset starts a new
    // generation, so a write queued before it says nothing about the values.
    uint64_t revision = 0;
    uint64_t generation = 0;
    // The revision the file at diskPath holds (once its queued write ends).
    uint64_t writtenRevision = kNotOnDisk;
    fs::path diskPath;

    // A Save asked for since the last write was queued: the file and the
    // revision it asked for. The frame's end (or a wait for the writer)
    // queues one write for any number of Saves.
    bool requested = false;
    fs::path requestPath;
    uint64_t requestRevision = 0;
    // The values as they were at that Save, taken only when a change follows
    // it before the write is queued.
    std::optional<std::string> snapshot;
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

// The file's text for the values in memory.
std::string ToText(const State& state) {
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
    return text;
}

// Hands the asked-for write to the file writer. A write that fails leaves
// the values counted as not on disk, so the next Save writes them again.
void QueueRequestedWrite(State& state) {
    if (!state.requested)
        return;
    std::string text = state.snapshot.has_value() ? std::move(*state.snapshot) : ToText(state);
    const fs::path path = state.requestPath;
    const uint64_t revision = state.requestRevision;
    const uint64_t generation = state.generation;
    state.requested = false;
    state.snapshot.reset();
    state.writtenRevision = revision;
    state.diskPath = path;
    auto written = std::make_shared<bool>(false);
    IoWorker::Queue(
        {path},
        [path, text = std::move(text), written] { *written = File::WriteAtomic(path, text); },
        [written, path, revision, generation] {
            State& now = GetState();
            if (!*written && now.generation == generation && now.writtenRevision == revision &&
                now.diskPath == path) {
                now.writtenRevision = kNotOnDisk;
            }
        });
}

bool IsAtOrUnder(const fs::path& path, const fs::path& folder) {
    const std::string p = path.lexically_normal().string();
    std::string f = folder.lexically_normal().string();
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    return p.compare(0, f.size(), f) == 0 &&
           (p.size() == f.size() || p[f.size()] == '/' || f == "/");
}

// Queued at the end of every frame, and before any wait for writes to the
// file or its folder: at most one write per frame, and none unless a Save
// asked for one.
void WriteRequested(const fs::path* only) {
    State& state = GetState();
    if (state.requested && (only == nullptr || IsAtOrUnder(state.requestPath, *only)))
        QueueRequestedWrite(state);
}

[[maybe_unused]] const bool s_writesAtFrameEnd = IoWorker::RegisterDeferredWriter(&WriteRequested);

// Runs before the values change: a Save asked for before the change keeps
// the values it was asked for.
void BeforeChange(State& state) {
    if (state.requested && !state.snapshot.has_value() && state.requestRevision == state.revision)
        state.snapshot = ToText(state);
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index())
        return false;
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return std::memcmp(f, &g, sizeof g) == 0;
    }
    return a == b;
}

void Assign(std::string_view key, Value value) {
    State& state = Loaded();
    const auto it = state.values.find(key);
    if (it != state.values.end() && SameValue(it->second, value))
        return;
    BeforeChange(state);
    if (it != state.values.end())
        it->second = std::move(value);
    else
        state.values.emplace(std::string(key), std::move(value));
    ++state.revision;
}

}  // namespace

bool PlayerPrefs::Load() {
    State& state = GetState();
    // A Save asked for before is written first, and the load reads it.
    QueueRequestedWrite(state);
    state.values.clear();
    state.loaded = true;
    state.saveBlocked = false;
    ++state.generation;
    state.revision = 0;
    state.writtenRevision = kNotOnDisk;

    const fs::path path = PrefsPath();
    IoWorker::WaitForWrites(path);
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
    if (Parse(text, path.string(), state.values, errors)) {
        state.writtenRevision = 0;
        state.diskPath = path;
        return true;
    }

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
    // A Save for another data folder is written there first.
    if (state.requested && state.requestPath != path)
        QueueRequestedWrite(state);
    if (!state.requested && state.writtenRevision == state.revision && state.diskPath == path)
        return true;
    state.requested = true;
    state.requestPath = path;
    state.requestRevision = state.revision;
    state.snapshot.reset();
    return true;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Assign(key, value);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const auto& values = Loaded().values;
    const auto it = values.find(key);
    const int* value = it == values.end() ? nullptr : std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Assign(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const auto& values = Loaded().values;
    const auto it = values.find(key);
    const float* value = it == values.end() ? nullptr : std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Assign(key, std::string(value));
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
    State& state = Loaded();
    if (const auto it = state.values.find(key); it != state.values.end()) {
        BeforeChange(state);
        state.values.erase(it);
        ++state.revision;
    }
}

void PlayerPrefs::DeleteAll() {
    State& state = Loaded();
    if (state.values.empty())
        return;
    BeforeChange(state);
    state.values.clear();
    ++state.revision;
}

// A new run reads the preferences of its own data folder, as an app does
// when it starts; what a run before it did not save is gone.
REGISTER_RUN_STATE_RESET(PlayerPrefs::ResetForTests);

void PlayerPrefs::ResetForTests() {
    State& state = GetState();
    // What a Save asked for is stored; only what none asked for is gone.
    QueueRequestedWrite(state);
    state.values.clear();
    state.loaded = false;
    state.saveBlocked = false;
    ++state.generation;
    state.revision = 0;
    state.writtenRevision = kNotOnDisk;
}

}  // namespace platform
