#include "engine/store/SqliteStore.h"

#include "engine/store/PrivateCopy.h"
#include "engine/store/StoreError.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace engine {

namespace {

constexpr const char* kCreatePrefs = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// How long a save waits for another process that holds the file (a second copy of the game, a backup
// tool) before it gives up with an error; the changes stay pending for the next save, and the frame is
// not held up for long.
constexpr int kBusyTimeoutMs = 200;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string columnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
                : std::string();
}

std::string typeName(int sqliteType) {
    switch (sqliteType) {
    case SQLITE_INTEGER:
        return "an integer";
    case SQLITE_FLOAT:
        return "a real";
    case SQLITE_TEXT:
        return "a text";
    case SQLITE_BLOB:
        return "a blob";
    default:
        return "a null";
    }
}

bool sameWord(const std::string& a, const std::string& b) {
    return sqlite3_stricmp(a.c_str(), b.c_str()) == 0;
}

// A declaration with its case and spacing evened out, so that only what it declares is compared.
std::string evenedOut(const std::string& declaration) {
    std::string evened;
    for (const char c : declaration) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (space && (evened.empty() || evened.back() == ' ')) continue;
        if ((c == '(' || c == ')' || c == ',') && !evened.empty() && evened.back() == ' ') evened.pop_back();
        if (space && (evened.back() == '(' || evened.back() == ',')) continue;
        evened += space ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!evened.empty() && evened.back() == ' ') evened.pop_back();
    return evened;
}

} // namespace

SqliteStore::SqliteStore(std::filesystem::path path)
    : path_(std::move(path)), db_(nullptr, sqlite3_close), begin_(nullptr, sqlite3_finalize),
      upsert_(nullptr, sqlite3_finalize), commit_(nullptr, sqlite3_finalize),
      rollback_(nullptr, sqlite3_finalize) {
    const bool create = prepareLocation();
    if (!create) {
        lockAgainstOtherCopies();
        checkPrivateCopy();
    }
    openChecked(create);
    // Passed: from now on closing copies the log into the file, as it should.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    begin_ = prepare("BEGIN IMMEDIATE");
    upsert_ = prepare(kUpsert);
    commit_ = prepare("COMMIT");
    rollback_ = prepare("ROLLBACK");
}

SqliteStore::~SqliteStore() = default;

// Even a file whose copy passed may fail here (a full disk, another program's lock): merely trying leaves
// an empty log and a start of its index beside it. Those are removed again, so that a refused file is
// left with exactly what lay beside it.
void SqliteStore::openChecked(bool create) {
    std::vector<std::filesystem::path> madeHere;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path beside = path_.string() + suffix;
        std::error_code error;
        if (!std::filesystem::exists(beside, error) && !error) madeHere.push_back(std::move(beside));
    }
    try {
        openDatabase(path_, create);
        if (create) lockAgainstOtherCopies();
        checkNotInUse(false);
        useWriteAheadLog(false);
        checkContents();
    } catch (const StoreError&) {
        db_.reset();
        std::error_code ignored;
        for (const auto& beside : madeHere)
            if (std::filesystem::file_size(beside, ignored) < 4096) std::filesystem::remove(beside, ignored);
        throw;
    }
}

int32_t SqliteStore::getInt(const std::string& key, int32_t fallback) const {
    return values_.getInt(key, fallback);
}

float SqliteStore::getFloat(const std::string& key, float fallback) const {
    return values_.getFloat(key, fallback);
}

void SqliteStore::setInt(const std::string& key, int32_t value) {
    markChanged(key, values_.setInt(key, value));
}

void SqliteStore::setFloat(const std::string& key, float value) {
    markChanged(key, values_.setFloat(key, value));
}

double SqliteStore::getDouble(const std::string& key, double fallback) const {
    return values_.getDouble(key, fallback);
}

void SqliteStore::setDouble(const std::string& key, double value) {
    markChanged(key, values_.setDouble(key, value));
}

bool SqliteStore::hasKey(const std::string& key) const {
    return values_.hasKey(key);
}

void SqliteStore::save() {
    if (!changed_.empty()) writeChanges();
    ++saveCount_;
}

bool SqliteStore::checkpoint() {
    int logFrames = 0, copiedFrames = 0;
    const int result =
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    return result == SQLITE_OK && copiedFrames == logFrames;
}

void SqliteStore::setBusyTimeout(std::chrono::milliseconds wait) {
    sqlite3_busy_timeout(db_.get(), static_cast<int>(wait.count()));
}

// Returns whether the file has still to be created.
bool SqliteStore::prepareLocation() const {
    std::error_code error;
    const auto status = std::filesystem::status(path_, error);
    if (std::filesystem::is_directory(status)) refuse("it is a directory");
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status)) refuse("it is not a regular file");
        for (const char* suffix : {"", "-wal", "-journal"}) {
            auto beside = path_;
            beside += suffix;
            const auto size = std::filesystem::file_size(beside, error);
            if (!error && size > kLargestSave)
                refuse(quoted(beside.filename().string()) + " holds " + std::to_string(size >> 20) +
                       " MB, far more than a save (at most " + std::to_string(kLargestSave >> 20) + " MB)");
        }
        return false;
    }
    const auto folder = path_.parent_path();
    if (!folder.empty() && !std::filesystem::create_directories(folder, error) && error)
        throw StoreError(path_.string(),
                         "save file " + quoted(path_.string()) + " cannot be created: " + error.message());
    return true;
}

// A file this process cannot open is left for SQLite to name the reason.
void SqliteStore::lockAgainstOtherCopies() {
    if (lock_.lock(path_) == FileLock::Result::HeldElsewhere) refuseInUse();
}

// Opening the file itself would replay a log or a hot journal beside it into it, and delete that, before a
// single check has run. So the file and what lies beside it are copied to a private folder, the copy goes
// through every step the real file will (the switch to the write-ahead log included, since that too may
// change what the file holds), and only a file whose copy passed is opened for real.
void SqliteStore::checkPrivateCopy() {
    std::optional<PrivateCopy> copy;
    try {
        copy.emplace(path_);
    } catch (const std::runtime_error& error) {
        throw StoreError(path_.string(),
                         "save file " + quoted(path_.string()) + " cannot be checked: " + error.what());
    }
    if (!copy->copied()) return; // unreadable: the real open names the reason
    openDatabase(copy->file(), false);
    checkNotInUse(true);
    useWriteAheadLog(true);
    checkContents();
    db_.reset();
    values_ = ValueTable();
}

// An existing file is opened without SQLITE_OPEN_CREATE.
void SqliteStore::openDatabase(const std::filesystem::path& file, bool create) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int result = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    db_.reset(db);
    if (result != SQLITE_OK) refuse(db ? lastError() : sqlite3_errstr(result));
    // A read-only file would let the game play on and lose every save; better to say so at once.
    if (sqlite3_db_readonly(db, "main") == 1) refuse("it is read-only");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing a database copies its log into it: a file refused after all must be closed without that.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// Another program that holds the file's write lock (the sqlite3 shell in a transaction, a backup tool)
// would make every save fail: the game is not started on it. Not waiting at all, since the probe is only
// made once the contents have passed their checks on the copy. On the copy, it finds a file that cannot be
// written (a header naming a newer format, say) before the real one is touched. A real file whose copy
// passed and that still cannot be written (a full disk) is no damaged save: it is told as one that cannot be
// opened.
void SqliteStore::checkNotInUse(bool onCopy) {
    sqlite3_busy_timeout(db_.get(), 0);
    const int result = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    if ((result & 0xff) == SQLITE_BUSY || (result & 0xff) == SQLITE_LOCKED) refuseInUse();
    if (result == SQLITE_OK) return;
    if (onCopy) refuse(lastError());
    throw StoreError(path_.string(),
                     "save file " + quoted(path_.string()) + " cannot be opened: " + lastError());
}

void SqliteStore::checkContents() {
    const auto schema = readSchema();
    if (schema.empty()) {
        checkTrulyEmpty();
        createPrefs();
    } else {
        checkOnlyPrefs(schema);
        checkPrefsColumns();
        checkPrefsDeclaration(schema);
        checkIntegrity();
    }
    loadRows();
}

std::vector<SqliteStore::SchemaEntry> SqliteStore::readSchema() const {
    auto query = prepare("SELECT type, name, sql FROM sqlite_master ORDER BY name");
    std::vector<SchemaEntry> schema;
    int result;
    while ((result = sqlite3_step(query.get())) == SQLITE_ROW)
        schema.push_back(
            {columnText(query.get(), 0), columnText(query.get(), 1), columnText(query.get(), 2)});
    if (result != SQLITE_DONE) refuse(lastError());
    return schema;
}

void SqliteStore::checkOnlyPrefs(const std::vector<SchemaEntry>& schema) const {
    bool hasPrefs = false;
    for (const auto& entry : schema) {
        if (entry.type == "table" && entry.name == "prefs") {
            hasPrefs = true;
        } else if (!(entry.type == "index" && entry.name == "sqlite_autoindex_prefs_1")) {
            refuse("it has " + entry.type + " " + quoted(entry.name) + ", which is not part of a save");
        }
    }
    if (!hasPrefs) refuse("it has no prefs table");
}

// The declared types matter: with any type on value, SQLite would turn a float such as 3.0 into an
// integer, and it would come back as an int.
void SqliteStore::checkPrefsColumns() const {
    auto query = prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid");
    std::string found;
    bool matches = true;
    int column = 0;
    int result;
    while ((result = sqlite3_step(query.get())) == SQLITE_ROW) {
        const auto name = columnText(query.get(), 0);
        const auto type = columnText(query.get(), 1);
        const bool notNull = sqlite3_column_int(query.get(), 2) != 0;
        const bool key = sqlite3_column_int(query.get(), 3) != 0;
        found += (found.empty() ? "" : ", ") + name + (type.empty() ? "" : " " + type) +
                 (key ? " PRIMARY KEY" : "") + (notNull ? " NOT NULL" : "");
        if (column == 0)
            matches = matches && sameWord(name, "key") && sameWord(type, "TEXT") && key;
        else if (column == 1)
            matches = matches && sameWord(name, "value") && type.empty() && notNull && !key;
        ++column;
    }
    if (result != SQLITE_DONE) refuse(lastError());
    if (!matches || column != 2)
        refuse("its prefs table has columns (" + found +
               ") instead of (key TEXT PRIMARY KEY, value NOT NULL)");
}

// Anything the columns allow beyond what this store declares (another collation, a check, a default, a
// table without row ids) could lose keys or fail every save: a key compared without case finds "CASH" where
// "cash" was meant, a check refuses a balance. So the declaration must be the store's own, up to case and
// spacing. (The declaration is read rather than each column's collation, which only builds of SQLite with
// column metadata can tell, and the browser's is not one.)
void SqliteStore::checkPrefsDeclaration(const std::vector<SchemaEntry>& schema) const {
    for (const auto& entry : schema)
        if (entry.type == "table" && evenedOut(entry.sql) != evenedOut(kCreatePrefs))
            refuse("its prefs table is declared as " + quoted(entry.sql) + " instead of " +
                   quoted(kCreatePrefs));
}

// Reading every page and every index entry now finds a damaged file at open, rather than half-way through
// a later save. The quicker check that skips the index would pass a key whose bytes were damaged in the
// table alone: it would no longer be found, and the save would go on under a key nothing reads.
void SqliteStore::checkIntegrity() const {
    auto query = prepare("PRAGMA integrity_check(3)");
    std::string verdict;
    int result;
    while ((result = sqlite3_step(query.get())) == SQLITE_ROW)
        verdict += (verdict.empty() ? "" : "; ") + columnText(query.get(), 0);
    if (result != SQLITE_DONE) refuse(lastError());
    if (verdict != "ok") refuse("it is damaged: " + verdict);
}

// A file with no tables is taken as a fresh save only when it is a sound database of at most one page,
// as an empty file or a fresh database is: a damaged first page can hide every table of a real save, and
// playing on it as a fresh shop would overwrite that save.
void SqliteStore::checkTrulyEmpty() const {
    checkIntegrity();
    auto pages = prepare("PRAGMA page_count");
    if (sqlite3_step(pages.get()) != SQLITE_ROW) refuse(lastError());
    const auto count = sqlite3_column_int64(pages.get(), 0);
    if (count > 1) refuse("it has no tables, yet holds " + std::to_string(count) + " pages");
    auto pageSize = prepare("PRAGMA page_size");
    if (sqlite3_step(pageSize.get()) != SQLITE_ROW) refuse(lastError());
    const auto largest = static_cast<std::uintmax_t>(sqlite3_column_int64(pageSize.get(), 0));
    const char* file = sqlite3_db_filename(db_.get(), "main");
    std::error_code error;
    const auto size = file ? std::filesystem::file_size(file, error) : 0;
    if (!error && size > largest) refuse("it has no tables, yet holds " + std::to_string(size) + " bytes");
}

// The game saves after every coin change, many times a minute. A write-ahead log with normal syncing
// commits without waiting for the disk each time, and still never leaves a torn save: a crashed process
// loses nothing it committed, a lost power supply at most the last saves. It changes the file, so the real
// file is switched only once its copy has been switched and checked.
void SqliteStore::useWriteAheadLog(bool onCopy) {
    if (sqlite3_exec(db_.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                     nullptr) == SQLITE_OK)
        return;
    if (onCopy) refuse(lastError());
    throw StoreError(path_.string(),
                     "save file " + quoted(path_.string()) + " cannot be opened: " + lastError());
}

// Copied into the file at once, so that even a copy of the file alone is a save.
void SqliteStore::createPrefs() {
    if (sqlite3_exec(db_.get(), kCreatePrefs, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw StoreError(path_.string(),
                         "save file " + quoted(path_.string()) + " cannot be created: " + lastError());
    checkpoint();
}

void SqliteStore::loadRows() {
    auto query = prepare("SELECT key, value FROM prefs");
    int result;
    while ((result = sqlite3_step(query.get())) == SQLITE_ROW)
        loadRow(query.get());
    if (result != SQLITE_DONE) refuse(lastError());
}

// Only what this store writes is accepted: text keys, 32-bit integers and reals within a float's range
// (the balance, the largest number the game writes, stays within the 32-bit range).
// Anything else belongs to someone else's file.
void SqliteStore::loadRow(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT)
        refuse("its prefs table has " + typeName(sqlite3_column_type(row, 0)) + " key");
    const auto key = columnText(row, 0);
    const int type = sqlite3_column_type(row, 1);
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 1);
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            refuse("key " + quoted(key) + " holds " + std::to_string(value) + ", beyond a 32-bit integer");
        values_.put(key, static_cast<int32_t>(value));
    } else if (type == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(row, 1);
        if (!std::isfinite(value))
            refuse("key " + quoted(key) + " holds " + (value > 0 ? "+" : "-") + "infinity");
        if (std::fabs(value) > FLT_MAX)
            refuse("key " + quoted(key) + " holds " + std::to_string(value) + ", beyond a float");
        values_.put(key, value);
    } else {
        refuse("key " + quoted(key) + " holds " + typeName(type) + " value, not a number");
    }
}

SqliteStore::Statement SqliteStore::prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        refuse(lastError());
    }
    return Statement(statement, sqlite3_finalize);
}

void SqliteStore::step(sqlite3_stmt* statement, int expected) {
    const int result = sqlite3_step(statement);
    const auto reason = result == expected ? std::string() : lastError();
    sqlite3_reset(statement);
    if (result == expected) return;
    if (!sqlite3_get_autocommit(db_.get())) {
        sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
    }
    failSave(reason);
}

// On failure the transaction is rolled back and the changes stay pending, so the next save retries them.
void SqliteStore::writeChanges() {
    step(begin_.get(), SQLITE_DONE);
    for (const auto& key : changed_) {
        sqlite3_bind_text(upsert_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const auto& value = values_.at(key);
        if (const auto* i = std::get_if<int32_t>(&value))
            sqlite3_bind_int(upsert_.get(), 2, *i);
        else
            sqlite3_bind_double(upsert_.get(), 2, std::get<double>(value));
        step(upsert_.get(), SQLITE_DONE);
    }
    sqlite3_clear_bindings(upsert_.get());
    step(commit_.get(), SQLITE_DONE);
    changed_.clear();
}

void SqliteStore::markChanged(const std::string& key, bool changed) {
    if (!changed) return;
    const auto at = std::lower_bound(changed_.begin(), changed_.end(), key);
    if (at == changed_.end() || *at != key) changed_.insert(at, key);
}

void SqliteStore::refuse(const std::string& reason) const {
    throw StoreError(path_.string(),
                     "save file " + quoted(path_.string()) + " is not a readable save: " + reason);
}

void SqliteStore::refuseInUse() const {
    throw StoreError(path_.string(), "save file " + quoted(path_.string()) +
                                         " is in use by another program (another copy of the game, a backup "
                                         "or the sqlite3 shell); close it and start again");
}

void SqliteStore::failSave(const std::string& reason) const {
    throw StoreError(path_.string(),
                     "save file " + quoted(path_.string()) + " could not be saved: " + reason);
}

std::string SqliteStore::lastError() const {
    return sqlite3_errmsg(db_.get());
}

} // namespace engine
