#include "platform/log/Debug.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include <unistd.h>

#include "platform/log/RichText.h"

namespace platform {
namespace {
// Per thread: the file writer captures its own lines and hands them to the main
// thread, which says them there.
thread_local LogCapture* g_capture = nullptr;
bool g_muted = false;
bool g_showVerbose = false;
std::function<std::string()> g_consolePrefix;

// Puts `prefix` and a space before every line of `text` (none before an
// empty line), each line ending in a newline.
std::string PrefixLines(const std::string& text, const std::string& prefix) {
    std::string out;
    out.reserve(text.size() + prefix.size() + 2);
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string_view line = std::string_view(text).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
        out += prefix;
        if (!line.empty()) {
            out += ' ';
            out += line;
        }
        out += '\n';
        if (end == std::string::npos)
            return out;
        start = end + 1;
    }
}
}  // namespace

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}

void Debug::LogVerbose(std::string_view message) {
    Write(LogType::Log, message, true);
}

void Debug::Write(LogType type, std::string_view message, bool verbose) {
    bool echo = !g_muted && (!verbose || g_showVerbose);
    if (g_capture != nullptr) {
        g_capture->m_entries.push_back({type, std::string(message), verbose});
        echo = echo && g_capture->m_echo;
    }
    if (echo) {
        // The texts keep their rich-text tags (captures see them as given);
        // only the console shows them as styles, or not at all where no
        // terminal would render the escape sequences.
        std::string shown = RenderRichText(
            message, isatty(fileno(stderr)) != 0 ? RichTextMode::Ansi : RichTextMode::Strip);
        if (const std::string prefix = g_consolePrefix ? g_consolePrefix() : std::string();
            !prefix.empty())
            shown = PrefixLines(shown, prefix);
        else
            shown += '\n';
        // An entry's lines reach the console in one write.
        std::fwrite(shown.data(), 1, shown.size(), stderr);
    }
}

void Debug::SetMuted(bool muted) {
    g_muted = muted;
}
bool Debug::IsMuted() {
    return g_muted;
}

void Debug::SetShowVerbose(bool show) {
    g_showVerbose = show;
}
bool Debug::ShowsVerbose() {
    return g_showVerbose;
}

void Debug::SetConsolePrefix(std::function<std::string()> prefix) {
    g_consolePrefix = std::move(prefix);
}

std::string ConsoleTimePrefix(double seconds) {
    // Far beyond any run; keeps the conversion defined.
    constexpr double LONGEST = 1e15;
    const long long whole = std::isfinite(seconds) && seconds > 0.0
                                ? static_cast<long long>(std::floor(std::min(seconds, LONGEST)))
                                : 0;
    char text[32];
    std::snprintf(text, sizeof text, "[%02lld:%02lld]", whole / 60, whole % 60);
    return text;
}

LogCapture::LogCapture(bool echo) : m_previous(g_capture), m_echo(echo) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    g_capture = m_previous;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : m_entries) {
        if (e.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
    for (const auto& e : m_entries) {
        if (e.type == type && e.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

size_t LogCapture::Count(LogType type) const {
    size_t n = 0;
    for (const auto& e : m_entries)
        n += e.type == type ? 1 : 0;
    return n;
}

}  // namespace platform
