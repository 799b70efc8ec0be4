#include "engine/store/SqliteStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The game flushes after every coin change, usually with a handful of keys changed; 100 changed keys is
// a generous upper bound for one save, and it must still fit well inside a frame.
void SqliteStoreSave100ChangedKeys(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "smithyard-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    {
        engine::SqliteStore store(std::filesystem::path(folder) / "save.sqlite");
        std::vector<std::string> keys;
        for (int i = 0; i < 100; ++i)
            keys.push_back("p_id" + std::to_string(i));
        int32_t round = 0;
        for (auto _ : state) {
            ++round;
            for (const auto& key : keys)
                store.setInt(key, round);
            store.save();
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(SqliteStoreSave100ChangedKeys)->Unit(benchmark::kMillisecond);

} // namespace
