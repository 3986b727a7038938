/*
 * Sends each message to stderr while echo is on, then to the registered sinks in order. LogCapture
 * is a sink that registers itself for its own lifetime and searches the lines it stored. The sink
 * list and the echo flag are static, so the whole process shares them.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>

namespace rf {

void Debug::Log(const std::string& message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(const std::string& message) { Write(LogLevel::Warning, message); }
void Debug::LogError(const std::string& message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, const std::string& message) {
    // The line goes out exactly as written (tags and all); the level travels to sinks.
    if (s_Echo) std::fprintf(stderr, "%s\n", message.c_str());
    // A sink may remove itself while writing; walk a copy.
    const std::vector<LogSink*> sinks = s_Sinks;
    LogEntry entry{level, message};
    for (LogSink* sink : sinks) sink->Write(entry);
}

void Debug::AddSink(LogSink* sink) { s_Sinks.push_back(sink); }

void Debug::RemoveSink(LogSink* sink) {
    // Erases every occurrence of the pointer, so a sink added twice is gone after one call; an
    // unknown sink changes nothing.
    s_Sinks.erase(std::remove(s_Sinks.begin(), s_Sinks.end(), sink), s_Sinks.end());
}

void Debug::SetEcho(bool echo) { s_Echo = echo; }
bool Debug::Echo() { return s_Echo; }

LogCapture::LogCapture() { Debug::AddSink(this); }
LogCapture::~LogCapture() { Debug::RemoveSink(this); }

void LogCapture::Write(const LogEntry& entry) { m_Entries.push_back(entry); }

int LogCapture::Count(const std::string& text, LogLevel level) const {
    // The match is a case-sensitive substring search, and a line holding the text twice still
    // counts once.
    return static_cast<int>(std::count_if(m_Entries.begin(), m_Entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    }));
}

int LogCapture::Count(const std::string& text) const {
    return static_cast<int>(std::count_if(m_Entries.begin(), m_Entries.end(),
                                          [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; }));
}

}  // namespace rf
