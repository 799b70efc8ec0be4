#include "engine/store/SqliteStore.h"
#include "engine/store/GuardedStore.h"
#include "engine/store/StoreError.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Reaches the file behind the store's back, as the sqlite3 shell would.
Rows runSql(const fs::path& file, const std::string& sql) {
    // Each call opens and closes its own connection, so it sees what has been committed and not
    // what a store still holds in memory. A failing statement is thrown with SQLite's message.
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    Rows rows;
    // A lambda without captures converts to the plain function pointer sqlite3_exec takes; the
    // rows therefore travel through the void pointer.
    auto collect = [](void* out, int count, char** values, char**) {
        auto& rows = *static_cast<Rows*>(out);
        rows.emplace_back();
        // An SQL NULL arrives as a null pointer, from which no std::string may be built.
        for (int i = 0; i < count; ++i)
            rows.back().emplace_back(values[i] ? values[i] : "NULL");
        // Anything but zero would make sqlite3_exec stop and report an abort.
        return 0;
    };
    char* error = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), collect, &rows, &error);
    // Copied before sqlite3_free releases the text; the pointer is null when nothing went wrong.
    // The throw waits until the connection is closed.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (result != SQLITE_OK) throw std::runtime_error(message);
    return rows;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // Opening for output empties a file that exists, so the bytes given become its whole content.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Every entry under the folder with its bytes, so a refused file and any journal beside it are compared.
// A difference is told by name and size: the bytes of a save would fill the screen.
struct Snapshot {
    std::map<std::string, std::string> entries;
    bool operator==(const Snapshot&) const = default;
    friend void PrintTo(const Snapshot& snapshot, std::ostream* out) {
        for (const auto& [name, bytes] : snapshot.entries)
            *out << "\n  " << name << ": " << bytes.size() << " bytes, hash "
                 << std::hash<std::string>{}(bytes);
    }
};

Snapshot snapshot(const fs::path& folder) {
    Snapshot snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        snapshot.entries[entry.path().string()] =
            entry.is_regular_file() ? readBytes(entry.path()) : "<folder>";
    return snapshot;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
    fs::path file = folder / "save.sqlite";
};

TEST_F(SqliteStoreTest, SaveSurvivesReopenAsIntegersAndReals) {
    const auto nested = folder / "user" / "smithyard" / "save.sqlite";
    {
        SqliteStore store(nested);
        EXPECT_EQ(store.path(), nested);
        store.setFloat("cash", 1250.0f);
        store.setInt("p_id3", 1);
        store.setFloat("ratio", 0.1f);
        store.save();
        EXPECT_EQ(store.saveCount(), 1);
    }
    EXPECT_EQ(runSql(nested, "select key, typeof(value), value from prefs order by key"),
              (Rows{{"cash", "real", "1250.0"},
                    {"p_id3", "integer", "1"},
                    {"ratio", "real", "0.100000001490116"}}));
    SqliteStore reopened(nested);
    EXPECT_EQ(reopened.getFloat("cash"), 1250.0f);
    EXPECT_EQ(reopened.getDouble("cash"), 1250.0);
    EXPECT_EQ(reopened.getInt("p_id3"), 1);
    EXPECT_EQ(reopened.getFloat("ratio"), 0.1f);
}

// A double is kept to its last bit; a float reading it gets the nearest float, as a build from before the
// balance was a double reads it.
TEST_F(SqliteStoreTest, ADoubleSurvivesReopenExactly) {
    {
        SqliteStore store(file);
        store.setDouble("cash", 2147483001.0);
        store.save();
    }
    EXPECT_EQ(runSql(file, "select typeof(value), value from prefs"), (Rows{{"real", "2147483001.0"}}));
    SqliteStore reopened(file);
    EXPECT_EQ(reopened.getDouble("cash"), 2147483001.0);
    EXPECT_EQ(reopened.getFloat("cash"), 2147483001.0f);
}

TEST_F(SqliteStoreTest, SetReachesTheFileOnlyAtSave) {
    SqliteStore store(file);
    store.setInt("unlockedClerks", 3);
    // The query gives no rows instead of failing, so opening the store has already created the
    // table.
    EXPECT_EQ(runSql(file, "select value from prefs where key = 'unlockedClerks'"), Rows{});
    store.save();
    EXPECT_EQ(runSql(file, "select value from prefs where key = 'unlockedClerks'"), Rows{{"3"}});
}

// The file is changed behind the store's back; a save must not write back keys it did not change.
TEST_F(SqliteStoreTest, SaveWritesOnlyChangedKeys) {
    SqliteStore store(file);
    store.setInt("a", 1);
    store.setInt("b", 1);
    store.save();
    // The value 99 is unknown to the store, which still holds 1 for b. If the next save wrote all
    // keys, b would go back to 1.
    runSql(file, "update prefs set value = 99 where key = 'b'");

    store.setInt("a", 2);
    store.save();
    EXPECT_EQ(runSql(file, "select key, value from prefs order by key"), (Rows{{"a", "2"}, {"b", "99"}}));

    const auto before = readBytes(file);
    // Nothing is pending at this save, and the one after it follows a set of a to the 2 it already
    // holds, which doesn't count as a change.
    store.save();
    store.setInt("a", 2);
    store.save();
    EXPECT_EQ(readBytes(file), before) << "a save without changes wrote to the file";
    // Two saves that had something to write and two that had nothing: all four count.
    EXPECT_EQ(store.saveCount(), 4);
}

// A failed save leaves the changes pending: the next save still writes them.
TEST_F(SqliteStoreTest, FailedSaveKeepsChangesForTheNextSave) {
    SqliteStore store(file);
    store.setInt("CustomerCount", 2);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without a change of its own, so the store's
    // save can't get it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        store.save();
        // ADD_FAILURE lets the test go on to the rollback and the close below, where FAIL would
        // return and leave the lock held.
        ADD_FAILURE() << "saved while another connection held the file";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.path(), file.string());
        EXPECT_NE(std::string(error.what()).find("database is locked"), std::string::npos) << error.what();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // No value is set again, so the 2 can reach the file only if the failed save kept it pending.
    store.save();
    EXPECT_EQ(runSql(file, "select value from prefs where key = 'CustomerCount'"), Rows{{"2"}});
}

// An empty file is an empty database: it becomes a fresh save.
TEST_F(SqliteStoreTest, EmptyFileBecomesAFreshSave) {
    writeBytes(file, "");
    {
        SqliteStore store(file);
        store.setInt("k", 1);
        store.save();
    }
    // The first store is closed by now, so this one has to read the key from the file.
    EXPECT_EQ(SqliteStore(file).getInt("k"), 1);
}

struct RefusedCase {
    const char* name;
    // Called by the test with a path inside its own folder; it leaves there the file to be
    // refused, with any journal or log beside it.
    std::function<void(const fs::path&)> make;
    const char* reason; // part of the message
    bool needsNonRoot = false;
};

// The long keys give the file bulk: 400 of them hold about 12 KB of text, enough to fill several
// pages. Key i holds the value i, which a later test reads back. The store is closed on return.
void makeSave(const fs::path& file, int keys) {
    SqliteStore store(file);
    for (int i = 0; i < keys; ++i)
        store.setInt("some rather long key number " + std::to_string(i), i);
    store.save();
}

// Starts from a file the store itself made, so the statement given adds the one thing that should
// get it refused.
void makeSaveWith(const fs::path& file, const std::string& sql) {
    makeSave(file, 1);
    runSql(file, sql);
}

// What a killed program leaves: its writes in the log or the journal beside the file, never copied in.
void leaveBehind(const fs::path& file, const std::string& sql) {
    // The child opens the database itself, because an SQLite connection must not be carried across
    // a fork.
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // _exit skips sqlite3_close, which would roll back an open transaction or copy the log
        // into the file, and also skips the exit handlers inherited from the test program. The
        // exit code tells the parent whether the SQL ran.
        _exit(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    // Waiting for the child also ensures that its file locks are gone before the case goes on.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("could not leave: " + sql);
}

// Flips one bit of the first place `text` stands in the file from `from` on.
void flipBitOf(const fs::path& file, const std::string& text, std::size_t from = 0) {
    auto bytes = readBytes(file);
    const auto at = bytes.find(text, from);
    if (at == std::string::npos) throw std::runtime_error("\"" + text + "\" is not in the file");
    bytes[at + text.size() - 1] ^= 1;
    writeBytes(file, bytes);
}

void setByte(const fs::path& file, std::size_t at, char value) {
    auto bytes = readBytes(file);
    bytes.at(at) = value;
    writeBytes(file, bytes);
}

// A save whose newest writes are in the log beside it, as a killed game leaves it.
void makeSaveWithALog(const fs::path& file) {
    makeSave(file, 50);
    leaveBehind(file, "pragma journal_mode=wal; insert into prefs values('cash', 2000.0)");
    if (!fs::exists(file.string() + "-wal")) throw std::runtime_error("no log was left");
}

const RefusedCase kRefusedCases[] = {
    {"GarbageBytes",
     [](const fs::path& file) {
         // A fixed seed gives the same bytes in each run, so a failure can be repeated.
         std::mt19937 random(5);
         std::string bytes(8192, '\0');
         for (auto& byte : bytes)
             byte = static_cast<char>(random());
         writeBytes(file, bytes);
     },
     "file is not a database"},
    {"ShortText", [](const fs::path& file) { writeBytes(file, "cash=100\n"); }, "file is not a database"},
    {"TruncatedSave",
     [](const fs::path& file) {
         makeSave(file, 400);
         fs::resize_file(file, fs::file_size(file) / 2);
     },
     "malformed"},
    {"ForeignTable", [](const fs::path& file) { runSql(file, "create table scores(name, points)"); },
     "table \"scores\""},
    {"PrefsBesideAnotherTable", [](const fs::path& file) { makeSaveWith(file, "create table extra(x)"); },
     "table \"extra\""},
    {"PrefsWithOtherColumns",
     [](const fs::path& file) { runSql(file, "create table prefs(name TEXT, amount INT)"); },
     "columns (name TEXT, amount INT)"},
    {"PrefsWithATypedValue",
     [](const fs::path& file) {
         runSql(file, "create table prefs(key TEXT PRIMARY KEY, value REAL NOT NULL)");
     },
     "columns (key TEXT PRIMARY KEY, value REAL NOT NULL)"},
    {"PrefsWithAThirdColumn",
     [](const fs::path& file) {
         runSql(file, "create table prefs(key TEXT PRIMARY KEY, value NOT NULL, x)");
     },
     "columns (key TEXT PRIMARY KEY, value NOT NULL, x)"},
    {"PrefsWithATrigger",
     [](const fs::path& file) {
         makeSaveWith(file, "create trigger t after insert on prefs begin select 1; end");
     },
     "trigger \"t\""},
    {"TextValue",
     [](const fs::path& file) { makeSaveWith(file, "insert into prefs values('name', 'Anvil')"); },
     "key \"name\" holds a text value"},
    {"BlobValue", [](const fs::path& file) { makeSaveWith(file, "insert into prefs values('b', x'00ff')"); },
     "key \"b\" holds a blob value"},
    {"IntegerBeyond32Bits",
     [](const fs::path& file) { makeSaveWith(file, "insert into prefs values('big', 5000000000)"); },
     "key \"big\" holds 5000000000"},
    {"RealBeyondFloat",
     [](const fs::path& file) { makeSaveWith(file, "insert into prefs values('r', 1e300)"); },
     "key \"r\" holds"},
    {"BlobKey", [](const fs::path& file) { makeSaveWith(file, "insert into prefs values(x'01', 1)"); },
     "a blob key"},
    {"InfiniteCash",
     [](const fs::path& file) { makeSaveWith(file, "insert into prefs values('cash', 9e999)"); },
     "key \"cash\" holds +infinity"},
    {"FarTooLarge",
     [](const fs::path& file) {
         makeSave(file, 3);
         fs::resize_file(file, SqliteStore::kLargestSave + 1);
     },
     "holds 64 MB, far more than a save"},
    {"ForeignTableInALogNotCopiedIn",
     [](const fs::path& file) {
         makeSave(file, 3);
         leaveBehind(file, "create table scores(name, points); insert into scores values('x', 1)");
         if (!fs::exists(file.string() + "-wal")) throw std::runtime_error("no log was left");
     },
     "table \"scores\""},
    {"ForeignFileWithAHotJournal",
     [](const fs::path& file) {
         runSql(file, "create table scores(name, points)");
         // A cache this small spills the transaction into the file, so the journal must be played back.
         leaveBehind(file,
                     "pragma cache_size = 2; begin; with recursive n(i) as (select 1 union all select "
                     "i + 1 from n where i < 2000) insert into scores select i, randomblob(200) from n;");
         if (!fs::exists(file.string() + "-journal")) throw std::runtime_error("no journal was left");
     },
     "table \"scores\""},
    // The table holds "casi" where its index holds "cash": the balance would never be found again.
    {"KeyDamagedInTheTableAlone",
     [](const fs::path& file) {
         {
             SqliteStore store(file);
             store.setFloat("cash", 1000.0f);
             store.setInt("p_id0", 1);
             store.save();
         }
         flipBitOf(file, "cash", 4096); // past the first page: the table's page comes before its index's
     },
     "it is damaged"},
    {"PrefsComparingKeysWithoutCase",
     [](const fs::path& file) {
         runSql(file, "create table prefs(key TEXT COLLATE NOCASE PRIMARY KEY, value NOT NULL)");
     },
     "its prefs table is declared as \"CREATE TABLE prefs(key TEXT COLLATE NOCASE PRIMARY KEY"},
    {"PrefsWithACheckOnValues",
     [](const fs::path& file) {
         runSql(file, "create table prefs(key TEXT PRIMARY KEY, value NOT NULL CHECK(value < 300))");
     },
     "its prefs table is declared as"},
    {"PrefsWithoutRowIds",
     [](const fs::path& file) {
         runSql(file, "create table prefs(key TEXT PRIMARY KEY, value NOT NULL) without rowid");
     },
     "its prefs table is declared as"},
    // The first page says it holds no tables, the pages after it still hold the save.
    {"FirstPageShowingNoTables",
     [](const fs::path& file) {
         makeSave(file, 400);
         setByte(file, 103, 0); // the number of entries of the table of tables
         setByte(file, 104, 0);
     },
     "it is damaged"},
    {"DatabaseWithoutTablesButManyPages",
     [](const fs::path& file) {
         runSql(file, "create table t(x); insert into t values(randomblob(20000)); drop table t");
     },
     "it has no tables, yet holds"},
    {"DamagedHeaderWithALog",
     [](const fs::path& file) {
         makeSaveWithALog(file);
         setByte(file, 18, 3); // a file format this version of the database cannot write
     },
     "readonly"},
    {"Directory", [](const fs::path& file) { fs::create_directory(file); }, "it is a directory"},
    {"NoReadPermission",
     [](const fs::path& file) {
         makeSave(file, 3);
         fs::permissions(file, fs::perms::none);
     },
     "unable to open", true},
    {"ReadOnly",
     [](const fs::path& file) {
         makeSave(file, 3);
         fs::permissions(file, fs::perms::owner_read);
     },
     "it is read-only", true},
};

class SqliteStoreRefuses : public ::testing::TestWithParam<RefusedCase> {
protected:
    testing_support::TempFolder folder;
    fs::path file = folder / "save.sqlite";
};

TEST_P(SqliteStoreRefuses, NamingFileAndReasonLeavingItUntouched) {
    const auto& c = GetParam();
    if (c.needsNonRoot && geteuid() == 0)
        GTEST_SKIP() << "root reads and writes files whatever their permissions";
    c.make(file);
    // Taken after make, so that a log or journal left on purpose belongs to the state that must be
    // kept.
    const auto before = snapshot(folder.path());
    try {
        SqliteStore store(file);
        FAIL() << "opened a file that is no save of ours";
    } catch (const StoreError& error) {
        const std::string message = error.what();
        EXPECT_EQ(error.path(), file.string());
        // rfind with position 0 can match only at the very start, so this checks that the message
        // begins with the path and the fixed words; the reason may stand anywhere in it.
        EXPECT_EQ(message.rfind("save file \"" + file.string() + "\" is not a readable save: ", 0), 0u)
            << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    // The failed constructor has been unwound by now, so this also catches a log or journal that
    // it created and left in the folder.
    EXPECT_EQ(snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(, SqliteStoreRefuses, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A start-up check killed half-way leaves its copy of the save behind; the next start removes every copy
// whose owner is gone and keeps those of checks still running (or just being set up).
TEST_F(SqliteStoreTest, CopiesLeftByKilledChecksAreRemovedAtTheNextStart) {
    makeSave(file, 3);
    testing_support::TempFolder temp;
    const char* before = std::getenv("TMPDIR");
    const std::string restore = before ? before : "";
    setenv("TMPDIR", temp.path().c_str(), 1);
    const auto make = [&](const std::string& name) {
        fs::create_directory(temp / name);
        writeBytes(temp / name / "save.sqlite", readBytes(file));
        return temp / name;
    };
    make("smithyard-copy-dead01");
    make("smithyard-copy-dead02");
    const auto live = make("smithyard-copy-live01");
    const int held = open(live.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    make("smithyard-making-young1");
    // Builds that locked nothing: an hour-old copy of theirs is abandoned, a young one may be checking.
    const auto old = make("smithyard-check-old001");
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));
    make("smithyard-check-young1");
    make("somebody-elses");

    { SqliteStore store(file); }
    if (before)
        setenv("TMPDIR", restore.c_str(), 1);
    else
        unsetenv("TMPDIR");
    close(held);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"smithyard-copy-live01", "smithyard-making-young1",
                                           "smithyard-check-young1", "somebody-elses"}));
}

// Another program holding the file (a second copy of the game, the sqlite3 shell in a transaction) gets it
// refused at once, untouched, rather than every save failing later.
TEST_F(SqliteStoreTest, AFileInUseByAnotherProgramIsRefusedUntouched) {
    makeSave(file, 3);
    // Takes a new snapshot at each call, since whoever holds the file may have put files of its
    // own beside it.
    auto refusedAsInUse = [&] {
        const auto before = snapshot(folder.path());
        try {
            SqliteStore second(file);
            ADD_FAILURE() << "opened a save held by another program";
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find("is in use by another program"), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(snapshot(folder.path()), before);
    };
    {
        // A store in the same process counts as another program here: what matters is that a
        // second connection finds the file held. The scope ends this hold before the shell takes
        // its own.
        SqliteStore first(file);
        refusedAsInUse();
    }
    sqlite3* shell = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &shell), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(shell, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    refusedAsInUse();
    sqlite3_exec(shell, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(shell);
    // With both holders gone the same file opens, and key number 2 still has the value 2 that
    // makeSave gave it.
    EXPECT_EQ(SqliteStore(file).getInt("some rather long key number 2"), 2);
}

// A store fault while the game plays is warned about once and retried; a fault still there at the end is
// thrown, and the file holds the last complete save.
TEST_F(SqliteStoreTest, TheGuardedStoreRetriesAFailedSaveAndThrowsOnlyAtClose) {
    // file_ is the store and file is its path. The guard works on top of this store, which must
    // therefore outlive it.
    SqliteStore file_(file);
    std::vector<std::string> warnings;
    GuardedStore store(file_, [&](const StoreError& e) { warnings.push_back(e.what()); });
    // This save succeeds before the lock is taken, so 100 is the value the file must keep through
    // the failures that follow.
    store.setFloat("cash", 100.0f);
    store.save();

    sqlite3* shell = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &shell), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(shell, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Three saves fail in a row without throwing, yet only the first may warn, which the count of
    // one below confirms.
    for (float cash : {110.0f, 120.0f, 130.0f}) {
        store.setFloat("cash", cash);
        EXPECT_NO_THROW(store.save());
    }
    EXPECT_TRUE(store.failing());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("database is locked"), std::string::npos) << warnings[0];
    // The lock is still held, so the last attempt fails as well, and at close the fault is thrown
    // instead of being held back.
    EXPECT_THROW(store.close(), StoreError);
    sqlite3_exec(shell, "ROLLBACK", nullptr, nullptr, nullptr);
    EXPECT_EQ(runSql(file, "select value from prefs where key = 'cash'"), Rows{{"100.0"}});

    // The guard still works after the close that threw: a save that succeeds ends the failing
    // state and adds no warning.
    store.setFloat("cash", 140.0f);
    store.save();
    EXPECT_FALSE(store.failing());
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_NO_THROW(store.close());
    EXPECT_EQ(runSql(file, "select value from prefs where key = 'cash'"), Rows{{"140.0"}});
    sqlite3_close(shell);
}

// A backup that copies only the file, while the game runs, finds what the game had ten seconds of play
// ago; after a clean exit the file is all there is.
TEST_F(SqliteStoreTest, TheFileAloneIsAtMostTenSecondsOfPlayBehind) {
    // Leaves out the log beside the file on purpose, so a value that has been saved but not yet
    // copied into the main file is missing from the result.
    const auto copyAlone = [&] {
        const auto copy = folder / "backup.sqlite";
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
        return runSql(copy, "select value from prefs where key = 'cash'");
    };
    {
        SqliteStore file_(file);
        // No fault is expected in this test, so no warning handler is given.
        GuardedStore store(file_, nullptr);
        store.setFloat("cash", 500.0f);
        store.save();
        // The argument is the play time so far, not the time since the last call. The log is
        // copied in at 10; at 19 only nine seconds have passed since then, so the file still shows
        // 500, and at 20 the 600 arrives.
        store.played(9.0);
        EXPECT_EQ(copyAlone(), Rows{}) << "the log was copied in before its time; the test shows nothing";
        store.played(10.0);
        EXPECT_EQ(copyAlone(), Rows{{"500.0"}});
        store.setFloat("cash", 600.0f);
        store.save();
        store.played(19.0);
        EXPECT_EQ(copyAlone(), Rows{{"500.0"}});
        store.played(20.0);
        EXPECT_EQ(copyAlone(), Rows{{"600.0"}});
        store.setFloat("cash", 700.0f);
        // The 700 was set but not saved, so close has to save it and copy it into the file without
        // waiting for the ten seconds.
        store.close();
        EXPECT_EQ(copyAlone(), Rows{{"700.0"}});
    }
    // Checked after both stores are destroyed: SQLite removes these two files when the last
    // connection closes cleanly.
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));
}

// Kills a process that saves in a loop at random moments after its first save of the attempt (it says so
// through a pipe): each time, the file must open and hold one complete save, every key from the same round.
TEST_F(SqliteStoreTest, SurvivesBeingKilledMidSave) {
    constexpr int kKeys = 100;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> killAfterMs(0, 60);
    int lastRound = 0;
    for (int attempt = 0; attempt < 6; ++attempt) {
        int firstSave[2];
        ASSERT_EQ(pipe(firstSave), 0);
        testing_support::ChildProcess child([&] {
            // The child needs only the writing end of the pipe, and the parent closes that end on
            // its own side below.
            close(firstSave[0]);
            try {
                SqliteStore store(file);
                // Continues from the round found in the file, or from 1 when there is none, so
                // rounds rise from one attempt to the next.
                for (int round = store.getInt("k0") + 1;; ++round) {
                    for (int k = 0; k < kKeys; ++k)
                        store.setInt("k" + std::to_string(k), round);
                    store.save();
                    // Sends one byte after the first save, then closes the pipe and marks it with
                    // -1 so that later rounds skip this step.
                    if (firstSave[1] >= 0 && write(firstSave[1], "s", 1) == 1) {
                        close(firstSave[1]);
                        firstSave[1] = -1;
                    }
                }
            } catch (...) {
                // Returning ends the child on its own, so the parent's check that a signal ended
                // it fails and the fault is reported.
                return 3;
            }
        });
        ASSERT_TRUE(child.started());
        // While the parent held a writing end, the pipe would not close when the child died. With
        // it closed, an early death ends the poll at once and read returns 0, instead of the test
        // waiting the full 180,000 ms.
        close(firstSave[1]);
        char first = 0;
        pollfd saving{firstSave[0], POLLIN, 0};
        const bool savedOnce = poll(&saving, 1, 180'000) == 1 && read(firstSave[0], &first, 1) == 1;
        close(firstSave[0]);
        ASSERT_TRUE(savedOnce) << "the saving process never saved";
        // A delay of 0 to 60 ms lets the kill fall at different points of the loop, between saves
        // or inside one.
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        child.signal(SIGKILL);
        // The child must be gone before the file is opened, or its hold on the file would get the
        // new store refused.
        const auto status = child.wait();
        ASSERT_TRUE(status && WIFSIGNALED(*status)) << "the saving process failed on its own";

        SqliteStore store(file);
        // All keys are compared with k0: a key from another round shows a save that was applied in
        // part, and a missing one differs in hasKey.
        const bool saved = store.hasKey("k0");
        const int round = store.getInt("k0");
        for (int k = 0; k < kKeys; ++k) {
            const auto key = "k" + std::to_string(k);
            ASSERT_EQ(store.hasKey(key), saved) << key;
            ASSERT_EQ(store.getInt(key), round) << key;
        }
        // A round once read from the file must not be lost by a later kill.
        EXPECT_GE(round, lastRound);
        lastRound = round;
    }
    // Each attempt starts one round above the last and is killed only after its first save: the
    // first leaves at least round 1, the second at least 2, and the sixth at least 6.
    EXPECT_GE(lastRound, 6) << "each attempt saved at least once";
}

} // namespace
} // namespace engine
