// Opening a save file of any bytes at all, with or without a log beside it: the store must open it or
// refuse it with a StoreError, never crash. A refused file, and its log, must be left exactly as they were,
// with nothing new beside them. An accepted file must take a save and give back, when opened again, what
// was read from it and what was written to it: a file that opens but loses the balance, or that the game
// writes to and then refuses at the next start, is a lie about the player's progress.
//
// An input is the file's bytes, optionally followed by kLogMark and the bytes of the log beside it, so that
// damaged files with the log a killed game leaves are fuzzed too (the seeds hold some).
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLogMark = "\n--log beside the save--\n";

fs::path saveFile() {
    static const fs::path file = [] {
        const auto base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        static std::string folder = (base / "smithyard-save-fuzz-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        });
        return fs::path(folder) / "save.sqlite";
    }();
    return file;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file in the save's folder with its bytes.
std::map<std::string, std::string> folderContents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder))
        contents[entry.path().filename().string()] = readAll(entry.path());
    return contents;
}

void fail(const char* what) {
    std::fprintf(stderr, "save fuzz: %s\n", what);
    std::abort();
}

struct Read {
    bool hadCash;
    double cash;
    std::optional<int32_t> clerks;
};

// What the game writes: a balance (any whole coin up to the clamp), a slot bought, a hire total.
Read readAndWrite(engine::SqliteStore& store, double newCash) {
    Read read{store.hasKey("cash"), store.getDouble("cash", -1), std::nullopt};
    if (store.hasKey("unlockedClerks")) read.clerks = store.getInt("unlockedClerks", -1);
    store.setDouble("cash", newCash);
    store.setInt("p_id0", 1);
    try {
        store.save();
    } catch (const engine::StoreError&) {
        fail("an accepted save could not be written");
    }
    return read;
}

void checkRoundTrip(const fs::path& file, const Read& read, double newCash) {
    try {
        engine::SqliteStore again(file);
        if (again.getDouble("cash", -1) != newCash) fail("the balance written was not read back");
        if (again.getInt("p_id0", -1) != 1) fail("the slot written was not read back");
        if (read.clerks && again.getInt("unlockedClerks", -1) != *read.clerks)
            fail("a key that was not written changed");
    } catch (const engine::StoreError&) {
        fail("a save the store accepted and wrote was refused when opened again");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = saveFile();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        fs::remove_all(entry.path(), ignored);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto mark = input.find(kLogMark);
    std::ofstream(file, std::ios::binary) << input.substr(0, mark);
    if (mark != std::string_view::npos)
        std::ofstream(file.string() + "-wal", std::ios::binary) << input.substr(mark + kLogMark.size());
    const auto before = folderContents(file.parent_path());

    const double newCash = static_cast<double>(size % 2147483647) + 1.0;
    std::optional<Read> read;
    try {
        engine::SqliteStore store(file);
        read = readAndWrite(store, newCash);
    } catch (const engine::StoreError&) {
        if (read) fail("a save was refused while closing");
        if (folderContents(file.parent_path()) != before) fail("a refused save, or its log, was changed");
        return 0;
    }
    checkRoundTrip(file, *read, newCash);
    return 0;
}
