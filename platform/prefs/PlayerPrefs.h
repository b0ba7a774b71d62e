// Small typed settings the game keeps between runs (volume, last profile),
// held in memory and stored as one file, prefs.json, in the data folder.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class PlayerPrefs {
public:
    // A key holds one value of one type; setting it again with another type
    // replaces it, and reading it as another type gives the default.
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Stores every value, as they are now, in prefs.json: the file writer
    // replaces it atomically at the end of the frame, once however many
    // Saves the frame made, and not at all when nothing changed since the
    // last write. Quitting, pausing, the engine's reset and every read of the
    // file wait for it. False, with the error logged, when the file holds
    // prefs that could not be read; a write that fails later is logged on
    // the main thread, and the next Save writes again.
    static bool Save();

    // Replaces the values in memory with those in prefs.json of the current
    // data folder; the first use of any call above loads the same way. A
    // missing file means no values. A file that cannot be understood is
    // logged, moved aside as prefs.json.corrupt and leaves no values; false
    // then, or when the file cannot be read.
    static bool Load();

    // Forgets the values in memory, so the next call loads; a Save asked for
    // before is still written, changes made after it are gone. Engine::Reset
    // runs it: a new run reads its own data folder.
    static void ResetForTests();
};

}  // namespace platform
