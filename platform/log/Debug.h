// The engine log: every text the game logs goes through here, to standard
// error, and tests capture it to assert what was said.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogType { Log, Warning, Error };

struct LogEntry {
    LogType type;
    std::string message;
    // Developer detail (a bootstrap's step timings, the analytics records):
    // captured like any entry, on the console only when it asks for detail.
    bool verbose = false;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // A Log entry marked as developer detail.
    static void LogVerbose(std::string_view message);
    static void Write(LogType type, std::string_view message, bool verbose = false);

    // While muted nothing reaches standard error; captures still record.
    static void SetMuted(bool muted);
    static bool IsMuted();

    // Whether standard error shows the verbose entries; off until asked for.
    static void SetShowVerbose(bool show);
    static bool ShowsVerbose();
    // Called for each entry that reaches standard error; what it returns goes
    // before every line of the entry, followed by a space. Empty: no prefix.
    // Captures record the entries without it.
    static void SetConsolePrefix(std::function<std::string()> prefix);
};

// A game time for the console, "[mm:ss]" in whole seconds: "[00:00]",
// "[12:34]", "[123:04]" (the minutes are not wrapped into hours). Negative
// and non-finite times read "[00:00]".
std::string ConsoleTimePrefix(double seconds);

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
