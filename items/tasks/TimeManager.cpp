#include "items/tasks/TimeManager.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/Format.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"

namespace game {
namespace {

// TIME_FORMAT: "dd/MM/yyyy HH:mm:ss".
std::string FormatLogDate(const platform::DateTime& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", date.Day(), date.Month(),
                  date.Year(), date.Hour(), date.Minute(), date.Second());
    return text;
}

bool ReadNumber(std::string_view text, size_t& pos, int64_t& out, size_t maxDigits) {
    const size_t start = pos;
    out = 0;
    while (pos < text.size() && pos - start < maxDigits &&
           std::isdigit(static_cast<unsigned char>(text[pos])) != 0) {
        out = out * 10 + (text[pos] - '0');
        ++pos;
    }
    return pos > start;
}

// The time-interval text forms: "[-]d", "[-][d.]hh:mm[:ss[.fffffff]]", with
// hours below 24, minutes and seconds below 60, blanks around.
bool TryParseTimeSpan(std::string_view text, platform::TimeSpan& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0)
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0)
        text.remove_suffix(1);
    size_t pos = 0;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative)
        ++pos;
    int64_t first = 0;
    if (!ReadNumber(text, pos, first, 8))
        return false;
    int64_t days = 0;
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    int64_t fraction = 0;
    if (pos == text.size()) {
        days = first;
    } else {
        if (text[pos] == '.') {
            days = first;
            ++pos;
            if (!ReadNumber(text, pos, hours, 2))
                return false;
        } else {
            hours = first;
        }
        if (pos >= text.size() || text[pos] != ':')
            return false;
        ++pos;
        if (!ReadNumber(text, pos, minutes, 2))
            return false;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadNumber(text, pos, seconds, 2))
                return false;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                const size_t start = pos;
                if (!ReadNumber(text, pos, fraction, 7))
                    return false;
                for (size_t digits = pos - start; digits < 7; ++digits)
                    fraction *= 10;
            }
        }
        if (pos != text.size() || hours > 23 || minutes > 59 || seconds > 59)
            return false;
    }
    const int64_t ticks = days * platform::TimeSpan::TicksPerDay +
                          hours * platform::TimeSpan::TicksPerHour +
                          minutes * platform::TimeSpan::TicksPerMinute +
                          seconds * platform::TimeSpan::TicksPerSecond + fraction;
    out = platform::TimeSpan(negative ? -ticks : ticks);
    return true;
}

}  // namespace

REGISTER_COMPONENT(TimeManager);

TimeManager::TimeManager()
    : initialUnbiasedDeviceTime(platform::Clock::UtcNow()),
      initialServerTime(initialUnbiasedDeviceTime) {}

TimeManager* TimeManager::Instance() {
    return instance.Get();
}

void TimeManager::Awake() {
    if (instance && instance.Get() != this) {
        platform::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    initialUnbiasedDeviceTime = platform::Clock::UtcNow();
    isDevelopment = platform::Application::isDebugBuild();
    Initialize(platform::Clock::UtcNow());
}

void TimeManager::OnDestroy() {
    if (instance.Get() == this)
        instance.Reset();
}

platform::DateTime TimeManager::ServerNow() {
    if (const TimeManager* time = Instance())
        return time->GetServerTime();
    return platform::Clock::UtcNow();
}

platform::DateTime TimeManager::GetServerTime() const {
    if (!m_isInitialized)
        return GetUTCNow();
    const double deviceSeconds = (GetUTCNow() - initialUnbiasedDeviceTime).TotalSeconds();
    return initialServerTime.AddSeconds(deviceSeconds);
}

platform::DateTime TimeManager::GetUTCNow() const {
    return platform::Clock::UtcNow();
}

void TimeManager::Initialize(const platform::DateTime& serverClock) {
    isDevelopment = platform::Application::isDebugBuild();
    if (serverClock.Ticks() != 0) {
        initialServerTime = serverClock.SpecifyKind(platform::DateTimeKind::Utc);
        initialUnbiasedDeviceTime = GetUTCNow();
        const platform::TimeSpan offset = initialServerTime - initialUnbiasedDeviceTime;
        m_isInitialized = true;
        const std::string offsetText = offset.ToString();
        platform::Debug::Log(platform::Format(
            "<color=green>[TimeManager]: Online Init, Server Time: {0}, Plugin Time: {1}, Offset: "
            "{2}</color>",
            FormatLogDate(initialServerTime), FormatLogDate(initialUnbiasedDeviceTime),
            offsetText));
        platform::PlayerPrefs::SetString(OFFSET_KEY, offsetText);
        platform::PlayerPrefs::Save();
        return;
    }

    const std::string stored = platform::PlayerPrefs::GetString(OFFSET_KEY, "");
    if (stored.empty()) {
        platform::Debug::LogError("We are offline and have no server offset data!");
        return;
    }
    platform::TimeSpan offset;
    if (!TryParseTimeSpan(stored, offset)) {
        platform::Debug::LogError("Failed to parse time span: " + stored);
        return;
    }
    initialUnbiasedDeviceTime = GetUTCNow();
    initialServerTime = initialUnbiasedDeviceTime + offset;
    m_isInitialized = true;
    platform::Debug::Log(platform::Format(
        "<color=green>[TimeManager]: Offline Init, Server Time (Estimated): {0}, Plugin Time: {1}, "
        "Offset: {2}</color>",
        FormatLogDate(initialServerTime), FormatLogDate(initialUnbiasedDeviceTime),
        offset.ToString()));
}

}  // namespace game
