// Opening a save file of any bytes at all: the store must open it or refuse it with a StoreError, never
// crash, and a refused file must be left exactly as it was. Seeded with a save written by a real run.
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::filesystem::path saveFile() {
    static const std::filesystem::path file = [] {
        const auto base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                              : std::filesystem::temp_directory_path();
        static std::string folder = (base / "smithyard-save-fuzz-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return std::filesystem::path(folder) / "save.sqlite";
    }();
    return file;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = saveFile();
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file.string() + suffix, ignored);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;
    try {
        engine::SqliteStore store(file);
        store.getInt("cash");
        store.getFloat("cash");
        store.setInt("p_id0", 1);
        store.save();
    } catch (const engine::StoreError&) {
        if (readAll(file) != bytes) std::abort(); // a refused save is left as it was
    }
    return 0;
}
