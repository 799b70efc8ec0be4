#pragma once

#include "engine/store/KeyValueStore.h"
#include "engine/store/ValueTable.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/FileLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The save on disk: an SQLite file with one table, prefs(key TEXT PRIMARY KEY, value NOT NULL), whose
// values are INTEGER for ints and REAL for floats. Everything is read into memory on open and served from
// there; sets stay in memory until save(), which writes the changed keys in one transaction, so a crash
// leaves either the previous save or the new one, never a mix.
//
// The journal is a write-ahead log with normal syncing: the game saves after every coin change, many
// times a minute, and a commit then costs no wait for the disk. A killed process loses nothing it
// committed; a lost power supply at most the last saves. While the game runs, the newest saves may sit in
// the log beside the file ("save.sqlite-wal") until a checkpoint copies them in: checkpoint() does that,
// and closing the store does it and removes the log, so after a clean exit the one file is the save.
//
// A file that is not such a save (not a database, corrupt, unreadable, read-only, too large, holding
// anything else, or in use by another program) is refused with a StoreError and left exactly as it was,
// with whatever lies beside it: it is checked on a private copy first (see PrivateCopy), since merely
// opening a database with a log or a journal beside it replays that into the file. The checks are exact:
// the one table with the store's own declaration and nothing else, every page and index entry sound, and
// a file without tables only when it is a sound empty database. While open, the store holds a lock on the
// file, so that a second copy of the game cannot play the same save at the same time.
class SqliteStore : public KeyValueStore {
public:
    // Creates the file, and its folders, when it does not exist yet.
    explicit SqliteStore(std::filesystem::path path);
    // Larger files are refused unread: the game writes a few hundred bytes of keys.
    static constexpr std::uintmax_t kLargestSave = 64u << 20;
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t getInt(const std::string& key, int32_t fallback = 0) const override;
    float getFloat(const std::string& key, float fallback = 0.0f) const override;
    void setInt(const std::string& key, int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    double getDouble(const std::string& key, double fallback = 0.0) const override;
    void setDouble(const std::string& key, double value) override;
    bool hasKey(const std::string& key) const override;
    void save() override;

    // Copies what the log holds into the file itself, so that the file alone is the save (as a backup
    // that copies it finds it). Returns false when another program's reading held part of it back; the
    // rest follows at the next checkpoint.
    bool checkpoint();
    // How long a save waits for another program holding the file before it fails.
    void setBusyTimeout(std::chrono::milliseconds wait);

    int saveCount() const { return saveCount_; }
    const std::filesystem::path& path() const { return path_; }

private:
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
    struct SchemaEntry {
        std::string type;
        std::string name;
        std::string sql;
    };

    bool prepareLocation() const;
    void lockAgainstOtherCopies();
    void checkPrivateCopy();
    void openChecked(bool create);
    void openDatabase(const std::filesystem::path& file, bool create);
    void checkNotInUse(bool onCopy);
    void checkContents();
    std::vector<SchemaEntry> readSchema() const;
    void checkOnlyPrefs(const std::vector<SchemaEntry>& schema) const;
    void checkPrefsColumns() const;
    void checkPrefsDeclaration(const std::vector<SchemaEntry>& schema) const;
    void checkIntegrity() const;
    void checkTrulyEmpty() const;
    void createPrefs();
    void useWriteAheadLog(bool onCopy);
    void loadRows();
    void loadRow(sqlite3_stmt* row);
    Statement prepare(const char* sql) const;
    void step(sqlite3_stmt* statement, int expected);
    void writeChanges();
    void markChanged(const std::string& key, bool changed);

    [[noreturn]] void refuse(const std::string& reason) const;
    [[noreturn]] void refuseInUse() const;
    [[noreturn]] void failSave(const std::string& reason) const;
    std::string lastError() const;

    std::filesystem::path path_;
    FileLock lock_; // released only after the database is closed, see FileLock
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_;
    Statement begin_;
    Statement upsert_;
    Statement commit_;
    Statement rollback_;
    ValueTable values_;
    // The keys changed since the last save, sorted and each once: a list that keeps its room between saves,
    // so that a save of the few keys a payment changes costs no allocation.
    std::vector<std::string> changed_;
    int saveCount_ = 0;
};

} // namespace engine
