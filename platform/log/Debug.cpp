#include "platform/log/Debug.h"

#include <cstdio>

#include <unistd.h>

#include "platform/log/RichText.h"

namespace platform {
namespace {
LogCapture* g_capture = nullptr;
bool g_muted = false;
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

void Debug::Write(LogType type, std::string_view message) {
    bool echo = !g_muted;
    if (g_capture != nullptr) {
        g_capture->m_entries.push_back({type, std::string(message)});
        echo = echo && g_capture->m_echo;
    }
    if (echo) {
        // The texts keep their rich-text tags (captures see them as given);
        // only the console shows them as styles, or not at all where no
        // terminal would render the escape sequences.
        const std::string shown = RenderRichText(
            message, isatty(fileno(stderr)) != 0 ? RichTextMode::Ansi : RichTextMode::Strip);
        std::fwrite(shown.data(), 1, shown.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void Debug::SetMuted(bool muted) {
    g_muted = muted;
}
bool Debug::IsMuted() {
    return g_muted;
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
