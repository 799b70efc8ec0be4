/*
 * Turns JSON into a filled scene, adding a navigation section to what ContentReader handles.
 * loadSceneFile parses the file, loadScene makes the Scene and load runs the reader, which calls
 * back into readNavigation with the scene's NavWorld. Floors, obstacles and settings are gathered
 * first and handed to one build call, so the order of their keys does not matter.
 */
#include "engine/assembly/ContentLoader.h"

#include "engine/assembly/Scene.h"
#include "engine/core/Codec.h"
#include "engine/core/ContentReader.h"
#include "engine/core/LoadContext.h"
#include "engine/core/NumberBounds.h"
#include "engine/nav/NavWorld.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

void readNavigation(const json& nav, LoadContext& ctx, NavWorld& navigation) {
    if (!nav.is_object()) ctx.fail("expected an object");
    std::vector<NavFloor> floors;
    std::vector<NavObstacle> obstacles;
    NavBuildSettings settings;
    for (auto it = nav.begin(); it != nav.end(); ++it) {
        PlaceGuard gk(ctx, it.key());
        const json& v = it.value();
        if (it.key() == "floors") {
            if (!v.is_array()) ctx.fail("expected a list of floors");
            for (size_t i = 0; i < v.size(); ++i) {
                PlaceGuard gi(ctx, i);
                if (!v[i].is_object() || !v[i].contains("min") || !v[i].contains("max"))
                    ctx.fail("a floor needs \"min\" and \"max\" [x, z]");
                const Vec2 mn = readVec2(v[i]["min"], ctx), mx = readVec2(v[i]["max"], ctx);
                NavFloor f;
                f.minX = mn.x;
                // Floors lie in the x-z plane, so the second number of the pair, which Vec2 calls
                // y, is a z: a min of [-3, 2] gives minX -3 and minZ 2.
                f.minZ = mn.y;
                f.maxX = mx.x;
                f.maxZ = mx.y;
                floors.push_back(f);
            }
        } else if (it.key() == "obstacles") {
            if (!v.is_array()) ctx.fail("expected a list of obstacles");
            for (size_t i = 0; i < v.size(); ++i) {
                PlaceGuard gi(ctx, i);
                if (!v[i].is_object() || !v[i].contains("center") || !v[i].contains("halfExtents"))
                    ctx.fail("an obstacle needs \"center\" and \"halfExtents\" [x, y, z]");
                NavObstacle o;
                o.centre = readVec3(v[i]["center"], ctx);
                o.halfExtents = readVec3(v[i]["halfExtents"], ctx);
                obstacles.push_back(o);
            }
        } else if (it.key() == "agentRadius") {
            if (!v.is_number()) ctx.fail("expected a number");
            NumberBounds::notNegative().check(v, ctx);
            NumberBounds::checkFiniteFloat(v, ctx);
            settings.agentRadius = v.get<float>();
        } else if (it.key() == "cellSize") {
            if (!v.is_number()) ctx.fail("expected a number");
            NumberBounds::positive().check(v, ctx); // the floor is cut into cells of this size
            NumberBounds::checkFiniteFloat(v, ctx);
            settings.cellSize = v.get<float>();
        } else {
            ctx.fail("unknown key of the navigation");
        }
    }
    // The key guards have closed by now, so a failed build is reported against the section as a
    // whole. Keys left out keep the defaults of NavBuildSettings, and a missing list is passed as
    // an empty one.
    try {
        navigation.build(floors, obstacles, settings);
    } catch (const std::exception& e) {
        ctx.fail(std::string("the navmesh cannot be built: ") + e.what());
    }
}

} // namespace

void ContentLoader::load(Scene& scene, const json& content) const {
    ContentReader reader(registry_);
    reader.addSection("navigation", [&scene](const json& nav, LoadContext& ctx) {
        readNavigation(nav, ctx, scene.navigation());
    });
    reader.read(scene, content);
}

std::unique_ptr<Scene> ContentLoader::loadScene(const json& content, const SceneSettings& settings) const {
    // If load throws, the unique_ptr frees the half-filled scene, so callers never see one.
    auto scene = std::make_unique<Scene>(settings);
    load(*scene, content);
    return scene;
}

json ContentLoader::readJsonFile(const std::filesystem::path& file) {
    return ContentReader::readJsonFile(file);
}

std::unique_ptr<Scene> ContentLoader::loadSceneFile(const std::filesystem::path& file,
                                                    const SceneSettings& settings) const {
    const json content = readJsonFile(file);
    try {
        return loadScene(content, settings);
    } catch (const ContentError& e) {
        // Puts the file in front of the place: an error at "navigation" in shop.json is reported
        // at "shop.json: navigation", and an empty place leaves the file name alone. Errors of
        // readJsonFile arise outside the try and pass unchanged.
        throw ContentError(file.string() + (e.place().empty() ? "" : ": " + e.place()), e.problem());
    }
}

} // namespace engine
