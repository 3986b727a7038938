#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/storage/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rf {

// The settings store the game ships with: one SQLite file (`settings.db`) in a data
// folder. Every value is loaded into memory at open, so gets never touch the disk;
// each set is committed to the file before it returns and then mirrored in memory.
//
// The store never throws and never refuses to work. An unreadable file is moved aside
// (renamed `settings.db.corrupt-<unix seconds>`, with its -wal/-shm) and the store
// starts empty; when no file can be opened at all it serves from memory only and
// IsPersistent() says so. Each such event is reported as one line to `warn`.
class SqliteSettingsStore final : public SettingsStore {
public:
    // Receives one human-readable line per problem, shaped "[SqliteSettingsStore:Op] ...".
    using WarnFn = std::function<void(const std::string&)>;

    // The file name inside the data folder.
    static constexpr const char* kFileName = "settings.db";

    // Opens (creating the folder and file when missing) `dataFolder`/settings.db; an
    // empty `warn` prints to stderr.
    explicit SqliteSettingsStore(const std::filesystem::path& dataFolder, WarnFn warn = {});
    // Closes the file; every set is already on disk.
    ~SqliteSettingsStore() override;

    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    // The stored integer, or `def` when the key is absent or not an integer.
    int32_t GetInt(const std::string& key, int32_t def = 0) const override;
    // The stored float, or `def` when the key is absent or not a float.
    float GetFloat(const std::string& key, float def = 0.0f) const override;
    // The stored text, or `def` when the key is absent or not a text.
    std::string GetString(const std::string& key, const std::string& def = "") const override;

    // Stores the integer; on disk when the call returns (unless a write error was logged).
    void SetInt(const std::string& key, int32_t value) override;
    // Stores the float bit for bit (NaN payloads and -0 included); durable on return.
    void SetFloat(const std::string& key, float value) override;
    // Stores the text (any bytes, embedded NULs included); durable on return.
    void SetString(const std::string& key, const std::string& value) override;

    // Whether the key holds a value of any type.
    bool HasKey(const std::string& key) const override;
    // Removes one key; absent keys are ignored. Durable on return.
    void DeleteKey(const std::string& key) override;
    // Removes every key. Durable on return.
    void DeleteAll() override;
    // Sets are already durable; after a logged write failure this rewrites the file
    // from memory so nothing the session holds is lost once the disk recovers.
    void Save() override;

    // Whether values reach the disk; false when the store fell back to memory only.
    bool IsPersistent() const;
    // The path of the settings file, whether or not it could be opened.
    const std::filesystem::path& FilePath() const;

private:
    using Value = std::variant<int32_t, float, std::string>;

    enum class OpenResult {
        Ok,        // Open, loaded and writable.
        Corrupt,   // The file is not a readable settings store; move it aside.
        ReadOnly,  // Values loaded, but the file cannot be written.
        Failed,    // Could not open or read the file for reasons other than its content.
    };

    void Open(const std::filesystem::path& dataFolder);
    OpenResult TryOpen(std::string& why);
    OpenResult LoadValues(std::string& why);
    OpenResult PrepareForWriting(std::string& why);
    bool MoveAside(std::string& movedTo, std::string& why) const;
    void CloseDb();

    void Set(const char* op, const std::string& key, Value value);
    bool WriteValue(const std::string& key, const Value& value, std::string& why);
    bool StepOnce(sqlite3_stmt* stmt, std::string& why);
    int Exec(const char* sql, std::string& why);
    void Warn(const char* op, const std::string& message) const;

    std::filesystem::path m_path;
    WarnFn m_warn;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    // True while the file holds exactly what m_values holds; lets sets that change
    // nothing skip the disk, and tells Save() whether a rewrite is needed.
    bool m_inSync = true;
    std::unordered_map<std::string, Value> m_values;
};

}  // namespace rf
