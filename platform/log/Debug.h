// The engine log: every text the game logs goes through here, to standard
// error, and tests capture it to assert what was said.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogType { Log, Warning, Error };

struct LogEntry {
    LogType type;
    std::string message;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // While muted nothing reaches standard error; captures still record.
    static void SetMuted(bool muted);
    static bool IsMuted();
};

// Records every log entry written while it lives; captures nest, the
// innermost one records, and by default the entries are kept off the
// console so expected errors do not clutter test output.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

    // Whether any entry of the type contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogType type, std::string_view text) const;
    size_t Count(LogType type) const;

private:
    friend class Debug;
    std::vector<LogEntry> m_entries;
    LogCapture* m_previous = nullptr;
    bool m_echo = false;
};

}  // namespace platform
