// The build's own version string, the comparison of version strings
// component by component, and the record of the version that last ran on the
// device. The first GameVersion created is the one the game asks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class GameVersion : public platform::Component {
public:
    // The version that ran when the app last went to the background; "-1"
    // when it was never stored.
    static constexpr std::string_view PREVIOUS_GAME_VERSION_KEY = "previous_game_version";

    // The first component created; later ones do not replace it. Null when
    // none exists.
    static GameVersion* Instance();

    // The build's version string, unchanged; empty without an instance.
    static std::string GetGameVersion();
    // The same string, as players are shown it.
    static std::string GetGameVersionFormat();

    // Whether `version` is above the build's version.
    static bool IsVersionGreater(std::string_view version);
    // Whether `versionToCompare` is below `version`.
    static bool IsVersionSmaller(std::string_view versionToCompare, std::string_view version);
    // Whether `version` is below the build's version.
    static bool IsVersionSmaller(std::string_view version);

    // Versions as compared: every "V" and space removed, "_" read as ".",
    // split at "." with empty pieces kept, each piece a decimal integer (0
    // when it does not parse). The shorter of two lists counts as padded
    // with zeros, so "1.2" equals "1.2.0".
    static std::vector<int> ToComponents(std::string_view version);
    // Negative, zero or positive as `a` is below, equal to or above `b`.
    static int Compare(std::string_view a, std::string_view b);

    // Replaces the version string; the build number is not kept.
    void Configure(std::string gameVersion, int buildNumber);
    const std::string& Version() const { return m_gameVersion; }

    // "m_gameVersion".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnDestroy() override;
    // Going to the background stores the version under
    // PREVIOUS_GAME_VERSION_KEY when it differs from the stored one.
    void OnApplicationPause(bool paused) override;

private:
    std::string m_gameVersion;

    static inline platform::Ref<GameVersion> s_instance;
};

}  // namespace game
