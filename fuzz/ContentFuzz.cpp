// Content loading under any bytes at all: the loader must answer with a ContentError or a scene, and
// never crash, hang, leak or read out of bounds; and the scene it gives must play its first seconds the
// same way. Seeded with the shop itself.
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentReader.h"
#include "engine/store/MemoryStore.h"
#include "engine/util/Log.h"
#include "game/GameTypes.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
constexpr int kFrames = 150; // two and a half seconds of play
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const engine::ComponentRegistry registry = game::gameRegistry();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::json content = engine::ContentReader::parseJson(text, "input");
        engine::MemoryStore store;
        engine::Log log;
        engine::SceneSettings settings;
        settings.store = &store;
        settings.log = &log;
        auto scene = engine::ContentLoader(registry).loadScene(content, settings);
        // The first frame creates and first activates every component; the frames after it run their
        // timed calls, routines and per-frame steps (a counter's first customer comes after a second).
        for (int frame = 0; frame < kFrames; ++frame)
            scene->step(1.0f / 60);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
