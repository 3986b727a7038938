/*
 * Tests the settings store that keeps its values in a SQLite file, with real files in a temporary
 * folder. The round-trip tests write through one store, close it, and read through a second, so
 * that the values must have come from disk. Others damage the file, block it with a raw SQLite
 * connection or kill a writing process, and check that the store recovers, falls back to memory or
 * keeps what was acknowledged. Warnings go through a callback into a list, whose length and text
 * show which path the store took.
 */
#include "engine/storage/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace rf {
namespace {

namespace fs = std::filesystem;

// A folder of its own under the test temp dir, removed with everything in it.
class TempFolder {
public:
    // mkdtemp replaces the X's in the buffer with a unique name and creates the folder, which is
    // why it gets a writable string and the path is stored afterwards. ADD_FAILURE is used since
    // the ASSERT macros return a value-less result and cannot appear in a constructor.
    TempFolder() {
        std::string pattern = (fs::path(::testing::TempDir()) / "rf-settings-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        m_path = pattern;
    }
    // The error_code overload reports a failed removal instead of throwing, which inside a
    // destructor would end the program.
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's whole content. The temporary stream closes at the end of the statement, so
// the bytes are written out before the next step opens the file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Comparing bits tells -0.0 from 0.0 and lets a NaN match itself, including its payload, neither
// of which == can do.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

class SqliteSettingsStoreTest : public ::testing::Test {
public:  // The damage cases below reach these through a reference to the fixture.
    // The warning callback captures the fixture, so a store must not outlive the test. All stores
    // made here share the same folder and file, so a second call reopens what the first one wrote.
    std::unique_ptr<SqliteSettingsStore> Open() {
        return std::make_unique<SqliteSettingsStore>(
            m_dir.Path(), [this](const std::string& line) { m_warnings.push_back(line); });
    }
    fs::path DbPath() const { return m_dir.Path() / SqliteSettingsStore::kFileName; }

    // The files MoveAside produced for the main file (not their -wal/-shm).
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(m_dir.Path())) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 tests for a prefix. The side files carry the same prefix, so
            // they are dropped by their endings and each incident counts once.
            if (name.rfind("settings.db.corrupt-", 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                copies.push_back(entry.path());
            }
        }
        return copies;
    }

    // A closed store file spanning several pages, so damage can land past the header.
    void WritePopulatedStore() {
        // The store closes when the function returns, so callers can damage the file without a
        // live connection to it.
        auto store = Open();
        for (int i = 0; i < 300; ++i) {
            store->SetString("key." + std::to_string(i), "a value long enough to spill over pages " + std::to_string(i));
        }
    }

    TempFolder m_dir;
    std::vector<std::string> m_warnings;
};

TEST_F(SqliteSettingsStoreTest, NewStoreIsPersistentEmptyAndCreatesNestedFolders) {
    const fs::path nested = m_dir.Path() / "a" / "b";
    SqliteSettingsStore store(nested, [this](const std::string& line) { m_warnings.push_back(line); });
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.FilePath(), nested / "settings.db");
    EXPECT_TRUE(fs::exists(nested / "settings.db"));
    EXPECT_FALSE(store.HasKey("anything"));
    EXPECT_EQ(store.GetInt("anything", 3), 3);
    EXPECT_EQ(store.GetFloat("anything", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("anything", "d"), "d");
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(SqliteSettingsStoreTest, EveryTypeRoundTripsExactlyThroughReopen) {
    const int32_t ints[] = {0, 1, -1, 1234567, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    const float floats[] = {
        0.0f, -0.0f, 0.1f, -3.4028235e38f, std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(0x7fc00001u),  // quiet NaN with a payload
        std::bit_cast<float>(0xffa00000u),  // negative signalling NaN
        16777217.0f,                        // rounds to 2^24 as a float; must stay that float
    };
    // Keys and texts are arbitrary bytes: SQL-looking, non-ASCII, embedded NULs, empty.
    const std::string texts[] = {
        "",
        "plain",
        "it's'); DROP TABLE settings; --",
        "\xe5\x90\x8d\xe5\x89\x8d \xf0\x9f\x8e\xae",  // CJK and an emoji
        std::string("nul\0inside", 10),
        std::string("\xff\xfe not utf-8 \x80", 14),
        std::string(100000, 'x'),
    };

    {
        auto store = Open();
        // Numbers go under numbered keys, while each text doubles as part of its own key, so keys
        // face the same awkward bytes as values.
        for (std::size_t i = 0; i < std::size(ints); ++i) store->SetInt("int." + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(floats); ++i) store->SetFloat("float." + std::to_string(i), floats[i]);
        for (const std::string& t : texts) store->SetString("text." + t, t);
        store->SetString("", "empty key");
    }
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(store->GetInt("int." + std::to_string(i), 99), ints[i]) << "int #" << i;
    }
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_EQ(Bits(store->GetFloat("float." + std::to_string(i), 99.0f)), Bits(floats[i])) << "float #" << i;
    }
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(store->GetString("text." + texts[i], "?"), texts[i]) << "text #" << i;
    }
    EXPECT_EQ(store->GetString("", "?"), "empty key");
    EXPECT_FALSE(store->HasKey("text.nul"));  // The NUL did not cut the key short.
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(SqliteSettingsStoreTest, WrongTypeReadsYieldTheDefaultAndRetypingPersists) {
    {
        auto store = Open();
        store->SetInt("i", 5);
        store->SetFloat("f", 1.5f);
        store->SetString("s", "text");
        // The same key is set as an int and then as a string. After reopening only the string may
        // remain, so the int read gives its default of -2.
        store->SetInt("retyped", 1);
        store->SetString("retyped", "now text");
    }
    auto store = Open();
    EXPECT_EQ(store->GetFloat("i", -2.0f), -2.0f);
    EXPECT_EQ(store->GetString("i", "def"), "def");
    EXPECT_EQ(store->GetInt("f", -2), -2);
    EXPECT_EQ(store->GetString("f", "def"), "def");
    EXPECT_EQ(store->GetInt("s", -2), -2);
    EXPECT_EQ(store->GetFloat("s", -2.0f), -2.0f);
    EXPECT_TRUE(store->HasKey("i"));
    EXPECT_EQ(store->GetInt("retyped", -2), -2);
    EXPECT_EQ(store->GetString("retyped"), "now text");
}

TEST_F(SqliteSettingsStoreTest, DeletesPersist) {
    {
        auto store = Open();
        store->SetInt("keep", 1);
        store->SetInt("drop", 2);
        store->DeleteKey("drop");
        store->DeleteKey("never-set");
        EXPECT_FALSE(store->HasKey("drop"));
    }
    {
        auto store = Open();
        EXPECT_TRUE(store->HasKey("keep"));
        EXPECT_FALSE(store->HasKey("drop"));
        store->SetFloat("more", 1.0f);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("keep"));
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("keep"));
    EXPECT_FALSE(store->HasKey("more"));
    store->SetInt("after", 7);  // A wiped store still takes writes.
    store.reset();
    EXPECT_EQ(Open()->GetInt("after"), 7);
}

TEST_F(SqliteSettingsStoreTest, UnreadableFilesAreMovedAsideAndTheStoreStartsFresh) {
    struct Case {
        const char* name;
        std::function<void(SqliteSettingsStoreTest&)> damage;
        // Set when the damage also writes -wal and -shm files, which must then be moved along with
        // the main file.
        bool withSideFiles;
    };
    const Case cases[] = {
        {"garbage bytes", [](SqliteSettingsStoreTest& t) { WriteBytes(t.DbPath(), RandomBytes(8192, 1)); }, false},
        {"garbage with -wal and -shm",
         [](SqliteSettingsStoreTest& t) {
             WriteBytes(t.DbPath(), RandomBytes(8192, 2));
             WriteBytes(t.DbPath().string() + "-wal", RandomBytes(4096, 3));
             WriteBytes(t.DbPath().string() + "-shm", RandomBytes(32768, 4));
         },
         true},
        {"text file", [](SqliteSettingsStoreTest& t) { WriteBytes(t.DbPath(), "volume=0.8\nmusic=on\n"); }, false},
        {"truncated header",
         [](SqliteSettingsStoreTest& t) {
             t.WritePopulatedStore();
             // SQLite's file header is 100 bytes long, so 50 bytes cut it in half.
             fs::resize_file(t.DbPath(), 50);
         },
         false},
        {"truncated after the first page",
         [](SqliteSettingsStoreTest& t) {
             t.WritePopulatedStore();
             // Keeps the first 4096 bytes and 1000 more, so the header is whole but the data
             // behind it breaks off.
             fs::resize_file(t.DbPath(), 4096 + 1000);
         },
         false},
        {"a damaged page behind a valid header",
         [](SqliteSettingsStoreTest& t) {
             t.WritePopulatedStore();
             std::string bytes = ReadBytes(t.DbPath());
             ASSERT_GT(bytes.size(), 3u * 4096u);
             // Overwrites bytes 8192 to 12287. The size check before it guarantees that the block
             // lies inside the file, so the length stays unchanged and only content is damaged.
             bytes.replace(2 * 4096, 4096, RandomBytes(4096, 5));
             WriteBytes(t.DbPath(), bytes);
         },
         false},
        {"a database whose settings table has another shape",
         [](SqliteSettingsStoreTest& t) {
             // Builds a healthy database by hand whose table has the expected name but other
             // columns, so the problem is in the schema and not in the bytes.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(t.DbPath().c_str(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE settings(name TEXT, value BLOB)", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(m_dir.Path())) fs::remove_all(entry.path(), ec);
        c.damage(*this);
        // Taken before the store opens, since opening moves the file; the copy is compared with
        // these bytes later.
        const std::string damaged = ReadBytes(DbPath());
        m_warnings.clear();

        {
            auto store = Open();
            EXPECT_TRUE(store->IsPersistent());
            // key.0 was in the populated files, so its absence shows that the store starts empty
            // and salvages nothing.
            EXPECT_FALSE(store->HasKey("key.0"));
            ASSERT_EQ(m_warnings.size(), 1u);
            EXPECT_EQ(m_warnings[0].rfind("[SqliteSettingsStore:Open] ", 0), 0u) << m_warnings[0];
            EXPECT_NE(m_warnings[0].find("moved it aside"), std::string::npos) << m_warnings[0];
            store->SetInt("fresh", 1);
        }

        const std::vector<fs::path> copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), damaged);  // Moved, not rewritten: the bytes are there to inspect.
        if (c.withSideFiles) {
            EXPECT_TRUE(fs::exists(copies[0].string() + "-wal"));
            EXPECT_TRUE(fs::exists(copies[0].string() + "-shm"));
        }

        m_warnings.clear();
        auto reopened = Open();
        EXPECT_EQ(reopened->GetInt("fresh"), 1);
        EXPECT_TRUE(m_warnings.empty());
    }
}

TEST_F(SqliteSettingsStoreTest, CorruptionTwiceInOneSecondKeepsBothCopies) {
    for (unsigned seed : {10u, 11u}) {
        WriteBytes(DbPath(), RandomBytes(4096, seed));
        // The temporary store moves the garbage aside, creates a new file and closes at the end of
        // this statement. If the second copy got the first one's name, it would replace it and the
        // count below would be 1.
        EXPECT_TRUE(Open()->IsPersistent());
        fs::remove(DbPath());
    }
    EXPECT_EQ(CorruptCopies().size(), 2u);
}

TEST_F(SqliteSettingsStoreTest, FallsBackToMemoryWhenNoFileCanBeOpened) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> makeFolder;  // returns the data folder to use
    };
    const Case cases[] = {
        {"folder path runs through a file",
         [](const fs::path& root) {
             WriteBytes(root / "plain-file", "x");
             return root / "plain-file" / "data";
         }},
        {"settings.db is a folder",
         [](const fs::path& root) {
             fs::create_directories(root / "data" / "settings.db");
             return root / "data";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_warnings.clear();
        const fs::path folder = c.makeFolder(m_dir.Path());
        SqliteSettingsStore store(folder, [this](const std::string& line) { m_warnings.push_back(line); });
        EXPECT_FALSE(store.IsPersistent());
        ASSERT_EQ(m_warnings.size(), 1u);
        EXPECT_EQ(m_warnings[0].rfind("[SqliteSettingsStore:Open] ", 0), 0u) << m_warnings[0];
        EXPECT_NE(m_warnings[0].find("memory only"), std::string::npos) << m_warnings[0];

        store.SetInt("i", 4);
        store.SetString("s", "x");
        store.DeleteKey("s");
        store.Save();
        EXPECT_EQ(store.GetInt("i"), 4);
        EXPECT_FALSE(store.HasKey("s"));
        EXPECT_EQ(m_warnings.size(), 1u);  // Memory-only sets are not failures.
        EXPECT_TRUE(CorruptCopies().empty());
    }
}

TEST_F(SqliteSettingsStoreTest, FailedWritesStayInMemoryAndSaveWritesThemLater) {
    auto store = Open();
    store->SetInt("unchanged", 1);
    store->SetInt("dropped", 1);

    // Another connection holding the write lock makes every write fail with BUSY.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, before any change is made, and holds it until
    // the ROLLBACK further down.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->SetInt("unchanged", 1);  // Same value: nothing to write, so nothing fails.
    EXPECT_TRUE(m_warnings.empty());
    store->SetInt("blocked", 2);
    store->DeleteKey("dropped");
    ASSERT_EQ(m_warnings.size(), 2u);
    EXPECT_EQ(m_warnings[0].rfind("[SqliteSettingsStore:SetInt] ", 0), 0u) << m_warnings[0];
    EXPECT_EQ(m_warnings[1].rfind("[SqliteSettingsStore:DeleteKey] ", 0), 0u) << m_warnings[1];
    EXPECT_EQ(store->GetInt("blocked"), 2);  // The session still sees its own writes.
    EXPECT_FALSE(store->HasKey("dropped"));

    store->Save();  // Still locked: reported, nothing lost from memory.
    EXPECT_EQ(m_warnings.size(), 3u);
    EXPECT_EQ(store->GetInt("blocked"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone, Save has to write both kinds of pending change, the new value and the
    // deletion. The warning count staying at 3 shows that it reported no further failure.
    store->Save();
    EXPECT_EQ(m_warnings.size(), 3u);
    // Assigning directly would open the new store before destroying the old one, so the old one is
    // closed first.
    store.reset();

    store = Open();
    EXPECT_EQ(store->GetInt("unchanged"), 1);
    EXPECT_EQ(store->GetInt("blocked"), 2);
    EXPECT_FALSE(store->HasKey("dropped"));
}

TEST_F(SqliteSettingsStoreTest, FileLockedByAnotherProcessAtOpenIsServedFromMemory) {
    Open()->SetInt("saved", 3);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto store = Open();
        EXPECT_FALSE(store->IsPersistent());
        ASSERT_EQ(m_warnings.size(), 1u);
        // The write lock does not stop readers, so the one saved value can still be loaded.
        EXPECT_NE(m_warnings[0].find("loaded 1 values"), std::string::npos) << m_warnings[0];
        EXPECT_EQ(store->GetInt("saved"), 3);  // What was on disk is still there to play with.
        // This change lives in memory only and ends with the block, so the file keeps 3.
        store->SetInt("saved", 4);
        EXPECT_EQ(store->GetInt("saved"), 4);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    m_warnings.clear();
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("saved"), 3);  // Neither lost nor overwritten, and not moved aside.
    EXPECT_TRUE(m_warnings.empty());
    EXPECT_TRUE(CorruptCopies().empty());
}

// Reads one acknowledgement from the pipe; false at end of stream.
bool ReadIndex(int fd, int32_t& index) {
    // A read may return fewer than the four bytes asked for, so the loop collects them piece by
    // piece. A number cut off by the end of the stream counts as not received.
    char* out = reinterpret_cast<char*>(&index);
    std::size_t got = 0;
    while (got < sizeof index) {
        const ssize_t n = ::read(fd, out + got, sizeof index - got);
        if (n == 0) return false;
        if (n < 0) {
            // A signal interrupted the call before any data came; this is no error, so it is tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// A child writes as fast as it can and acknowledges each returned set over a pipe;
// the parent kills it with SIGKILL at varying points, then checks that everything
// acknowledged is there. The rounds share one folder, so each child also has to
// recover the file its killed predecessor left behind.
TEST_F(SqliteSettingsStoreTest, SigkillNeverLosesAnAcknowledgedSet) {
    const std::size_t killPoints[] = {50, 200, 500};
    std::mt19937 rng(20240611);
    std::vector<std::vector<int32_t>> ackedByRound;

    for (std::size_t round = 0; round < std::size(killPoints); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Separate prefixes keep the rounds' keys apart, so earlier rounds can be checked again
        // after each later kill.
        const std::string prefix = "r" + std::to_string(round) + ".";
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // The child opens its own store after the fork, because a SQLite connection must not
            // be carried across one. _exit ends the child at once; returning would run the
            // destructors of its copy of the fixture and delete the folder the parent still needs.
            SqliteSettingsStore store(m_dir.Path(), [](const std::string&) {});
            if (!store.IsPersistent()) ::_exit(2);
            // The limit is far beyond the kill points, so the child should still be writing when
            // the signal arrives.
            for (int32_t i = 0; i < 1000000; ++i) {
                store.SetInt(prefix + std::to_string(i), i);
                store.SetInt(prefix + "last", i);
                // Sent only after both sets have returned, so an index in the pipe promises that
                // its own key and "last" were both stored.
                if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
            }
            ::_exit(0);
        }

        ::close(fds[1]);
        // The parent has given up its copy of the write end, so the child's death closes the pipe
        // and lets the second read loop finish.
        std::vector<int32_t> acked;
        int32_t index = 0;
        while (acked.size() < killPoints[round] && ReadIndex(fds[0], index)) acked.push_back(index);
        // Land the kill at a different phase of the next set each round.
        ::usleep(std::uniform_int_distribution<unsigned>(0, 400)(rng));
        ::kill(pid, SIGKILL);
        while (ReadIndex(fds[0], index)) acked.push_back(index);  // Sent before it died.
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child that stopped by itself, for instance with code 2 for a store without a file,
        // would make the round meaningless.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own, status " << status;
        ASSERT_GE(acked.size(), killPoints[round]);
        for (std::size_t i = 0; i < acked.size(); ++i) ASSERT_EQ(acked[i], static_cast<int32_t>(i));
        ackedByRound.push_back(std::move(acked));

        m_warnings.clear();
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        // front() is evaluated only when the check fails, so there is a warning to print.
        EXPECT_TRUE(m_warnings.empty()) << m_warnings.front();
        for (std::size_t r = 0; r < ackedByRound.size(); ++r) {
            const std::string p = "r" + std::to_string(r) + ".";
            const std::vector<int32_t>& got = ackedByRound[r];
            for (int32_t i : got) ASSERT_EQ(store->GetInt(p + std::to_string(i), -1), i) << p << i;
            // At most the one set in flight at the kill can be there unacknowledged.
            EXPECT_GE(store->GetInt(p + "last", -1), got.back());
            // The child may die after storing "last" but before acknowledging it: with 199 as the
            // final index received, "last" may be 199 or 200.
            EXPECT_LE(store->GetInt(p + "last", -1), got.back() + 1);
        }
        EXPECT_TRUE(CorruptCopies().empty());
    }
}

}  // namespace
}  // namespace rf
