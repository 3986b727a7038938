#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rf {

enum class LogLevel { Info, Warning, Error };

// One line written through Debug, as a sink receives it.
struct LogEntry {
    LogLevel level;
    std::string message;
};

// Receives every log line. Sinks are called in the order they were added.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// The engine's logger. Lines are written verbatim (console colour tags included) to
// stderr, unless echo is off, and to every registered sink.
class Debug {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    // Registers a sink; it must stay alive until removed (LogCapture does this itself).
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Turns the stderr copy on or off (the runner's --quiet, noisy tests).
    static void SetEcho(bool echo);
    static bool Echo();

private:
    static inline std::vector<LogSink*> s_Sinks;
    static inline bool s_Echo = true;
};

// Records every line logged while it lives; tests read it.
// Warning: register and unregister in LIFO order with other sinks of the same scope.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogEntry& entry) override;
    const std::vector<LogEntry>& Entries() const { return m_Entries; }
    // How many lines of the level contain the text.
    int Count(const std::string& text, LogLevel level) const;
    // How many lines of any level contain the text.
    int Count(const std::string& text) const;
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    void Clear() { m_Entries.clear(); }

private:
    std::vector<LogEntry> m_Entries;
};

}  // namespace rf
