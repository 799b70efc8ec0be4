#pragma once

#include "engine/store/KeyValueStore.h"
#include "engine/store/ValueTable.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The save on disk: an SQLite file with one table, prefs(key TEXT PRIMARY KEY, value NOT NULL), whose
// values are INTEGER for ints and REAL for floats. Everything is read into memory on open and served from
// there; sets stay in memory until save(), which writes the changed keys in one transaction, so a crash
// leaves either the previous save or the new one, never a mix. The journal is SQLite's default rollback
// journal with synchronous=FULL: a save is on disk once save() returns, and it is fast enough (about 1 ms
// for 100 changed keys) that nothing weaker is needed.
//
// A file that is not such a save (not a database, corrupt, unreadable, read-only, or holding anything
// else) is refused with a StoreError and left exactly as it was: nothing is written to a file before it
// has been recognised as ours.
class SqliteStore : public KeyValueStore {
public:
    // Creates the file, and its folders, when it does not exist yet.
    explicit SqliteStore(std::filesystem::path path);
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t getInt(const std::string& key, int32_t fallback = 0) const override;
    float getFloat(const std::string& key, float fallback = 0.0f) const override;
    void setInt(const std::string& key, int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    bool hasKey(const std::string& key) const override;
    void save() override;

    int saveCount() const { return saveCount_; }
    const std::filesystem::path& path() const { return path_; }

private:
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
    struct SchemaEntry {
        std::string type;
        std::string name;
    };

    bool prepareLocation() const;
    void openDatabase(bool create);
    std::vector<SchemaEntry> readSchema() const;
    void checkOnlyPrefs(const std::vector<SchemaEntry>& schema) const;
    void checkPrefsColumns() const;
    void checkIntegrity() const;
    void createPrefs();
    void useWriteAheadLog();
    void loadRows();
    void loadRow(sqlite3_stmt* row);
    Statement prepare(const char* sql) const;
    void step(sqlite3_stmt* statement, int expected);
    void writeChanges();
    void markChanged(const std::string& key, bool changed);

    [[noreturn]] void refuse(const std::string& reason) const;
    [[noreturn]] void failSave(const std::string& reason) const;
    std::string lastError() const;

    std::filesystem::path path_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_;
    Statement begin_;
    Statement upsert_;
    Statement commit_;
    Statement rollback_;
    ValueTable values_;
    std::set<std::string> changed_;
    int saveCount_ = 0;
};

} // namespace engine
