#include "flow/GameVersion.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(GameVersion);

GameVersion* GameVersion::Instance() {
    return s_instance.Get();
}

std::string GameVersion::GetGameVersion() {
    GameVersion* instance = Instance();
    return instance != nullptr ? instance->m_gameVersion : std::string();
}

std::string GameVersion::GetGameVersionFormat() {
    return GetGameVersion();
}

std::vector<int> GameVersion::ToComponents(std::string_view version) {
    std::string cleaned;
    cleaned.reserve(version.size());
    for (char c : version) {
        if (c == 'V' || c == ' ')
            continue;
        cleaned.push_back(c == '_' ? '.' : c);
    }
    std::vector<int> components;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(cleaned.find('.', start), cleaned.size());
        const std::string_view piece = std::string_view(cleaned).substr(start, end - start);
        std::string_view digits = piece;
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        int value = 0;
        const auto [next, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        const bool parsed =
            !digits.empty() && error == std::errc() && next == digits.data() + digits.size();
        components.push_back(parsed ? value : 0);
        if (end == cleaned.size())
            break;
        start = end + 1;
    }
    return components;
}

int GameVersion::Compare(std::string_view a, std::string_view b) {
    const std::vector<int> left = ToComponents(a);
    const std::vector<int> right = ToComponents(b);
    const size_t count = std::max(left.size(), right.size());
    for (size_t i = 0; i < count; ++i) {
        const int l = i < left.size() ? left[i] : 0;
        const int r = i < right.size() ? right[i] : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

bool GameVersion::IsVersionGreater(std::string_view version) {
    return Compare(version, GetGameVersion()) > 0;
}

bool GameVersion::IsVersionSmaller(std::string_view versionToCompare, std::string_view version) {
    return Compare(versionToCompare, version) < 0;
}

bool GameVersion::IsVersionSmaller(std::string_view version) {
    return IsVersionSmaller(version, GetGameVersion());
}

void GameVersion::Configure(std::string gameVersion, int /*buildNumber*/) {
    m_gameVersion = std::move(gameVersion);
}

void GameVersion::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_gameVersion", m_gameVersion);
}

void GameVersion::Awake() {
    if (!s_instance)
        s_instance = this;
}

void GameVersion::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void GameVersion::OnApplicationPause(bool paused) {
    const std::string previous = platform::PlayerPrefs::GetString(PREVIOUS_GAME_VERSION_KEY, "-1");
    platform::Debug::Log(
        platform::Format("Game version {0}, previous game version {1}", m_gameVersion, previous));
    if (paused && previous != m_gameVersion) {
        platform::PlayerPrefs::SetString(PREVIOUS_GAME_VERSION_KEY, m_gameVersion);
        platform::PlayerPrefs::Save();
    }
}

}  // namespace game
