#include "engine/storage/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <bit>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

// Durability: the file runs in WAL mode with synchronous=FULL. Every set is its own
// autocommit transaction, and in this mode a commit appends the changed page to the
// -wal file and fsyncs it before sqlite3_step returns: one fsync per set. A process
// killed at any point leaves either a whole committed frame or a torn tail that the
// WAL checksums reject on the next open, so the file is always readable and holds
// every set that returned. FULL (rather than WAL's usual NORMAL) also covers power
// loss, which NORMAL does not. The rollback journal with FULL would be just as safe
// but costs three or more fsyncs per commit (journal, database, journal removal).
// If the file system cannot do WAL (no shared memory), journal_mode stays on the
// rollback journal and synchronous=FULL keeps the same guarantee, only slower.

namespace rf {

namespace fs = std::filesystem;

namespace {

enum : int { kTypeInt = 0, kTypeFloat = 1, kTypeText = 2 };

// Short enough not to stall a frame for long when another process holds the file.
constexpr int kBusyTimeoutMs = 100;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT"
    ") WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, ival, sval FROM settings";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO settings(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)";
constexpr const char* kDeleteOne = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// A statement on our own table that fails to compile means the table is not shaped
// like ours (SQLITE_ERROR), which makes the file as useless as a broken one; a busy
// or out-of-memory failure says nothing about the file.
bool IsUnusableSchema(int rc) { return (rc & 0xff) == SQLITE_ERROR || IsCorruption(rc); }

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const unsigned char* text = sqlite3_column_text(stmt, col);
    const int bytes = sqlite3_column_bytes(stmt, col);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes))
                : std::string();
}

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_STATIC: the statement is stepped and reset before `text` can change.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool SameValue(const std::variant<int32_t, float, std::string>& a,
               const std::variant<int32_t, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// The folders create_directories would make for `folder`, innermost first.
std::vector<fs::path> MissingFolders(fs::path folder) {
    std::vector<fs::path> missing;
    if (!folder.has_filename()) folder = folder.parent_path();
    std::error_code ec;
    while (!folder.empty() && !fs::exists(folder, ec) && !ec) {
        missing.push_back(folder);
        fs::path parent = folder.parent_path();
        if (parent == folder) break;
        folder = std::move(parent);
    }
    return missing;
}

// A new folder survives power loss only once its parent's entry is on disk.
void SyncFolder(const fs::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    (void)folder;
#endif
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(const fs::path& dataFolder, WarnFn warn)
    : m_path(dataFolder / kFileName), m_warn(std::move(warn)) {
    if (!m_warn) {
        m_warn = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    }
    Open(dataFolder);
}

SqliteSettingsStore::~SqliteSettingsStore() { CloseDb(); }

void SqliteSettingsStore::Open(const fs::path& dataFolder) {
    const std::string file = m_path.string();
    const std::string memoryOnly = "settings are kept in memory only and will not persist";

    const std::vector<fs::path> missing = MissingFolders(dataFolder);
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    if (ec) {
        Warn("Open", "cannot create the data folder '" + dataFolder.string() + "' (" + ec.message() +
                         "); " + memoryOnly);
        return;
    }
    for (const fs::path& created : missing) SyncFolder(created.parent_path());

    const bool hadWal = fs::exists(file + "-wal", ec);
    std::string why;
    OpenResult result = TryOpen(why);

    if (result == OpenResult::Corrupt) {
        // Closing would checkpoint a -wal we found into the broken file and delete it;
        // keep it as it was so the moved-aside copy is what we found. A -wal that only
        // this open created is empty, and SQLite may as well remove it.
        if (m_db && hadWal) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        CloseDb();
        m_values.clear();
        std::string movedTo;
        std::string moveWhy;
        if (!MoveAside(movedTo, moveWhy)) {
            Warn("Open", "'" + file + "' is unreadable (" + why + ") and could not be moved aside (" +
                             moveWhy + "); " + memoryOnly);
            return;
        }
        std::string freshWhy;
        result = TryOpen(freshWhy);
        if (result == OpenResult::Ok) {
            Warn("Open", "'" + file + "' was unreadable (" + why + "); moved it aside to '" + movedTo +
                             "' and started with empty settings");
            return;
        }
        CloseDb();
        m_values.clear();
        Warn("Open", "'" + file + "' was unreadable (" + why + ") and moved aside to '" + movedTo +
                         "', but a fresh file cannot be opened either (" + freshWhy + "); " + memoryOnly);
        return;
    }
    if (result == OpenResult::ReadOnly) {
        CloseDb();
        Warn("Open", "'" + file + "' cannot be written (" + why + "); loaded " +
                         std::to_string(m_values.size()) + " values, changes are kept in memory only");
        return;
    }
    if (result == OpenResult::Failed) {
        CloseDb();
        m_values.clear();
        Warn("Open", "cannot open '" + file + "' (" + why + "); " + memoryOnly);
    }
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::TryOpen(std::string& why) {
    const std::u8string path = m_path.u8string();
    const int rc = sqlite3_open_v2(reinterpret_cast<const char*>(path.c_str()), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

    // A file can have a valid header and still hold broken pages; those would only
    // surface later, mid-game, so check the whole (small) file once here. The check
    // answers one "ok" row or rows describing the damage; three are enough to log.
    sqlite3_stmt* check = nullptr;
    int crc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check(3)", -1, &check, nullptr);
    std::string verdict;
    while (crc == SQLITE_OK || crc == SQLITE_ROW) {
        crc = sqlite3_step(check);
        if (crc != SQLITE_ROW) break;
        if (!verdict.empty()) verdict += "; ";
        verdict += ColumnText(check, 0);
    }
    if (crc != SQLITE_DONE) why = sqlite3_errmsg(m_db);
    sqlite3_finalize(check);
    if (crc != SQLITE_DONE) return IsCorruption(crc) ? OpenResult::Corrupt : OpenResult::Failed;
    if (verdict != "ok") {
        for (char& c : verdict) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        why = "quick_check: " + verdict;
        return OpenResult::Corrupt;
    }

    const OpenResult loaded = LoadValues(why);
    if (loaded != OpenResult::Ok) return loaded;
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        why = "the file is read-only";
        return OpenResult::ReadOnly;
    }
    return PrepareForWriting(why);
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::LoadValues(std::string& why) {
    m_values.clear();

    sqlite3_stmt* probe = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'",
                                -1, &probe, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(probe);
    sqlite3_finalize(probe);
    if (rc == SQLITE_DONE) return OpenResult::Ok;  // A new file: nothing to load.
    if (rc != SQLITE_ROW) {
        why = sqlite3_errmsg(m_db);
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(m_db, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(m_db);
        sqlite3_finalize(select);
        return IsUnusableSchema(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    std::size_t skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) == SQLITE_NULL) {
            ++skipped;
            continue;
        }
        std::string key = ColumnText(select, 0);
        switch (sqlite3_column_int(select, 1)) {
            case kTypeInt:
                m_values.insert_or_assign(std::move(key),
                                          Value(static_cast<int32_t>(sqlite3_column_int64(select, 2))));
                break;
            case kTypeFloat:
                // The float's bit pattern lives in ival: REAL would turn NaN into NULL
                // and may store -0.0 as the integer 0.
                m_values.insert_or_assign(std::move(key),
                                          Value(std::bit_cast<float>(static_cast<uint32_t>(
                                              sqlite3_column_int64(select, 2)))));
                break;
            case kTypeText:
                m_values.insert_or_assign(std::move(key), Value(ColumnText(select, 3)));
                break;
            default:
                ++skipped;
                break;
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        why = sqlite3_errstr(rc);
        m_values.clear();
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    if (skipped > 0) {
        Warn("Open", "ignored " + std::to_string(skipped) + " rows of '" + m_path.string() +
                         "' that have no key or an unknown type");
    }
    return OpenResult::Ok;
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::PrepareForWriting(std::string& why) {
    // The last statement writes the header, so a folder or file we cannot write to
    // shows up here rather than on the first set.
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    const char* setup[] = {
        "PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL",
        "PRAGMA fullfsync = ON",  // Apple platforms: there fsync alone stops at the drive's cache.
        "PRAGMA checkpoint_fullfsync = ON", kCreateTable, setVersion.c_str(),
    };
    for (const char* sql : setup) {
        const int rc = Exec(sql, why);
        if (rc != SQLITE_OK) return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::ReadOnly;
    }

    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kUpsert, &m_upsert}, {kDeleteOne, &m_delete}, {kDeleteAll, &m_deleteAll}};
    for (const auto& [sql, stmt] : statements) {
        const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(m_db);
            return IsUnusableSchema(rc) ? OpenResult::Corrupt : OpenResult::ReadOnly;
        }
    }
    return OpenResult::Ok;
}

bool SqliteSettingsStore::MoveAside(std::string& movedTo, std::string& why) const {
    const std::string base = m_path.string();
    const std::string stamp = base + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = stamp + "-" + std::to_string(n);
    }

    fs::rename(m_path, target, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // The side files go along under matching names (SQLite pairs "<file>-wal" with
    // "<file>"), so the moved copy can still be inspected whole. One that cannot be
    // moved is removed: a stale WAL or journal must never meet the fresh file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = base + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, target + suffix, ec);
        if (ec) {
            std::error_code removeEc;
            fs::remove(side, removeEc);
            if (removeEc) {
                why = "cannot move or remove '" + side.string() + "': " + removeEc.message();
                return false;
            }
        }
    }
    movedTo = fs::path(target).filename().string();
    return true;
}

void SqliteSettingsStore::CloseDb() {
    for (sqlite3_stmt** stmt : {&m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

int32_t SqliteSettingsStore::GetInt(const std::string& key, int32_t def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

float SqliteSettingsStore::GetFloat(const std::string& key, float def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string SqliteSettingsStore::GetString(const std::string& key, const std::string& def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void SqliteSettingsStore::SetInt(const std::string& key, int32_t value) { Set("SetInt", key, Value(value)); }

void SqliteSettingsStore::SetFloat(const std::string& key, float value) { Set("SetFloat", key, Value(value)); }

void SqliteSettingsStore::SetString(const std::string& key, const std::string& value) {
    Set("SetString", key, Value(value));
}

bool SqliteSettingsStore::HasKey(const std::string& key) const { return m_values.find(key) != m_values.end(); }

void SqliteSettingsStore::Set(const char* op, const std::string& key, Value value) {
    auto it = m_values.find(key);
    // Games tend to write the same value every frame; while the file mirrors memory
    // such a set is already durable and costs no fsync.
    if (m_inSync && it != m_values.end() && SameValue(it->second, value)) return;

    if (m_db) {
        std::string why;
        if (!WriteValue(key, value, why)) {
            m_inSync = false;
            Warn(op, "could not write '" + key + "' (" + why + "); the value is kept for this session only");
        }
    }
    if (it != m_values.end()) {
        it->second = std::move(value);
    } else {
        m_values.emplace(key, std::move(value));
    }
}

bool SqliteSettingsStore::WriteValue(const std::string& key, const Value& value, std::string& why) {
    int rc = BindText(m_upsert, 1, key);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(m_upsert, 2, kTypeInt);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(m_upsert, 3, *i);
        if (rc == SQLITE_OK) rc = sqlite3_bind_null(m_upsert, 4);
        if (rc == SQLITE_OK) rc = sqlite3_bind_null(m_upsert, 5);
    } else if (const float* f = std::get_if<float>(&value)) {
        // ival is the source of truth; fval is there for people reading the file.
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(m_upsert, 2, kTypeFloat);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(m_upsert, 3, std::bit_cast<uint32_t>(*f));
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(m_upsert, 4, static_cast<double>(*f));
        if (rc == SQLITE_OK) rc = sqlite3_bind_null(m_upsert, 5);
    } else {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(m_upsert, 2, kTypeText);
        if (rc == SQLITE_OK) rc = sqlite3_bind_null(m_upsert, 3);
        if (rc == SQLITE_OK) rc = sqlite3_bind_null(m_upsert, 4);
        if (rc == SQLITE_OK) rc = BindText(m_upsert, 5, std::get<std::string>(value));
    }
    if (rc != SQLITE_OK) {
        why = sqlite3_errstr(rc);
        sqlite3_clear_bindings(m_upsert);
        return false;
    }
    return StepOnce(m_upsert, why);
}

bool SqliteSettingsStore::StepOnce(sqlite3_stmt* stmt, std::string& why) {
    const int rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) why = sqlite3_errmsg(m_db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

int SqliteSettingsStore::Exec(const char* sql, std::string& why) {
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) why = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    return rc;
}

void SqliteSettingsStore::DeleteKey(const std::string& key) {
    auto it = m_values.find(key);
    if (m_inSync && it == m_values.end()) return;

    if (m_db) {
        std::string why;
        const int rc = BindText(m_delete, 1, key);
        if (rc != SQLITE_OK) why = sqlite3_errstr(rc);
        if (rc != SQLITE_OK || !StepOnce(m_delete, why)) {
            m_inSync = false;
            Warn("DeleteKey", "could not delete '" + key + "' (" + why + "); it is gone for this session only");
        }
    }
    if (it != m_values.end()) m_values.erase(it);
}

void SqliteSettingsStore::DeleteAll() {
    if (m_inSync && m_values.empty()) return;

    if (m_db) {
        std::string why;
        if (!StepOnce(m_deleteAll, why)) {
            m_inSync = false;
            Warn("DeleteAll", "could not delete the settings (" + why + "); they are gone for this session only");
        }
    }
    m_values.clear();
}

void SqliteSettingsStore::Save() {
    if (!m_db || m_inSync) return;

    // Some earlier write failed, so the file and memory disagree in ways we no longer
    // know; replace the file's contents with memory's in one transaction.
    std::string why;
    bool ok = Exec("BEGIN IMMEDIATE", why) == SQLITE_OK && StepOnce(m_deleteAll, why);
    for (auto it = m_values.begin(); ok && it != m_values.end(); ++it) ok = WriteValue(it->first, it->second, why);
    if (ok) ok = Exec("COMMIT", why) == SQLITE_OK;
    if (!ok) {
        if (!sqlite3_get_autocommit(m_db)) {
            std::string ignored;
            Exec("ROLLBACK", ignored);
        }
        Warn("Save", "could not write the settings (" + why + "); unsaved values are kept for this session only");
        return;
    }
    m_inSync = true;
}

bool SqliteSettingsStore::IsPersistent() const { return m_db != nullptr; }

const fs::path& SqliteSettingsStore::FilePath() const { return m_path; }

void SqliteSettingsStore::Warn(const char* op, const std::string& message) const {
    // A throwing sink must not turn a logged problem into a failed set.
    try {
        m_warn("[SqliteSettingsStore:" + std::string(op) + "] " + message);
    } catch (...) {
    }
}

}  // namespace rf
