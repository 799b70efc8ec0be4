/*
 * Turns JSON content into objects of a scene in two passes. The first creates layers, templates,
 * objects and components and notes the JSON of each component in a pending list; the second reads
 * the component fields, once the objects they may name exist. Navigation is built after that. A
 * single Resolver serves a whole build and holds two pieces of shared state: the current place,
 * for error messages, and the template whose component is being read. ContentLoader runs the build
 * as a batch on the scene and adds the file name to content errors when the JSON came from a file.
 */
#include "engine/core/ContentLoader.h"

#include "engine/core/Codec.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;

// fields points into the caller's JSON, which must stay alive and unchanged until the second pass.
// place is kept as text because the guards that formed it have ended by then. templateRoot is null
// for a component outside the templates.
struct PendingComponent {
    Component* component;
    const json* fields;
    std::string place;
    SceneObject* templateRoot;
};

// Resolves references while fields are read: inside a template first, then in the scene.
class Resolver : public LoadContext {
public:
    Resolver(Scene& scene, const ComponentRegistry& registry) : LoadContext(scene, registry) {}
    // Set by the Builder before it reads a component's fields; null makes plain paths resolve from
    // the scene's roots alone.
    SceneObject* templateRoot = nullptr;

    // Never returns null, since a path that leads nowhere ends in fail. With the prefix,
    // "template:Props/Door" looks up "Props/Door" among the templates and nowhere else.
    SceneObject* resolve(std::string_view path) override {
        constexpr std::string_view kTemplate = "template:";
        if (path.starts_with(kTemplate)) {
            SceneObject* t = scene().templateAt(path.substr(kTemplate.size()));
            if (!t) fail("no template at \"" + std::string(path.substr(kTemplate.size())) + "\"");
            return t;
        }
        if (templateRoot) {
            // The walk below starts at the children and so does not compare the root's own name;
            // "." is how a template's component refers to its own root.
            if (path == ".") return templateRoot;
            // A miss inside the template is no error yet, as the same path is then tried from the
            // scene's roots. Where both have a match, the template's own object wins.
            if (SceneObject* inside = walk(templateRoot->node().children(), path)) return inside;
        }
        std::vector<Node*> roots;
        for (SceneObject* r : scene().roots())
            roots.push_back(&r->node());
        if (SceneObject* found = walk(roots, path)) return found;
        fail("no object named \"" + std::string(path) + "\"");
    }

private:
    // Follows the path one name per level and gives null as soon as a level has no match. For
    // "Shop/Door", part is "Shop" and path becomes "Door"; the next turn searches the children of
    // Shop and leaves path empty, which ends the loop with Door in found. An empty path gives null
    // at once.
    SceneObject* walk(const std::vector<Node*>& level, std::string_view path) {
        const std::vector<Node*>* current = &level;
        SceneObject* found = nullptr;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            found = nullptr;
            for (Node* n : *current) {
                if (n->object().name() != part) continue;
                // The scan goes on after a match to catch a second one: taking the first would
                // make the reference depend on the order of siblings. Equal names elsewhere, off
                // the path, do no harm.
                if (found)
                    fail("more than one object named \"" + std::string(part) + "\" where a path needs one");
                found = &n->object();
            }
            if (!found) return nullptr;
            current = &found->node().children();
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return found;
    }
};

class Builder {
public:
    Builder(Scene& scene, const ComponentRegistry& registry)
        : scene_(scene), registry_(registry), ctx_(scene, registry) {}

    void build(const json& content) {
        if (!content.is_object()) ctx_.fail("the content must be a JSON object");
        // Keys are checked before anything is created, so a misspelt section is reported instead
        // of passing for an absent one. A top-level "name" is allowed but not used by the build.
        for (auto it = content.begin(); it != content.end(); ++it) {
            const std::string& k = it.key();
            if (k != "layers" && k != "navigation" && k != "templates" && k != "objects" && k != "name") {
                PlaceGuard g(ctx_, k);
                ctx_.fail("unknown key at the top of the content");
            }
        }
        // Layers come first because objects may name them while they are being read.
        if (content.contains("layers")) readLayers(content["layers"]);
        if (content.contains("templates")) readTemplates(content["templates"]);
        if (content.contains("objects")) {
            PlaceGuard g(ctx_, "objects");
            const json& objects = content["objects"];
            if (!objects.is_array()) ctx_.fail("expected a list of objects");
            for (size_t i = 0; i < objects.size(); ++i) {
                PlaceGuard gi(ctx_, i);
                readObject(objects[i], nullptr, nullptr);
            }
        }
        // By now the templates and objects of this content exist, so a field may refer to an
        // object that stands later in the list.
        for (const PendingComponent& p : pending_) {
            PlaceGuard g(ctx_, p.place);
            ctx_.templateRoot = p.templateRoot;
            const TypeInfo& info = p.component->typeInfo();
            // "type" and "enabled" were used up when the component was created; without this list
            // they would be refused as unknown fields.
            loadFields(info, info.self(p.component), *p.fields, ctx_, {"type", "enabled"});
        }
        if (content.contains("navigation")) readNavigation(content["navigation"]);
    }

private:
    void readLayers(const json& layers) {
        PlaceGuard g(ctx_, "layers");
        if (!layers.is_array()) ctx_.fail("expected a list of layer names");
        for (size_t i = 0; i < layers.size(); ++i) {
            PlaceGuard gi(ctx_, i);
            if (!layers[i].is_string()) ctx_.fail("expected a layer name");
            scene_.addLayer(layers[i].get<std::string>());
        }
    }

    void readTemplates(const json& templates) {
        PlaceGuard g(ctx_, "templates");
        if (!templates.is_object()) ctx_.fail("expected an object of templates by path");
        for (auto it = templates.begin(); it != templates.end(); ++it) {
            PlaceGuard gi(ctx_, it.key());
            // Keys of one JSON object are unique, so this guards against a template that the scene
            // already holds, for instance from an earlier load.
            if (scene_.templateAt(it.key())) ctx_.fail("a second template at this path");
            SceneObject& root = scene_.createTemplate(it.key());
            // The root is passed along as its own templateRoot and handed down to its children, so
            // that components at any depth look inside this template first.
            readObjectBody(it.value(), root, &root);
        }
    }

    // A null parent makes a root object. The object is created before its body is read, because
    // its children need its node as their parent.
    void readObject(const json& j, Node* parent, SceneObject* templateRoot) {
        if (!j.is_object()) ctx_.fail("expected an object, found " + jsonTypeName(j));
        std::string name = "Object";
        if (j.contains("name")) {
            PlaceGuard g(ctx_, "name");
            if (!j["name"].is_string()) ctx_.fail("expected a name");
            name = j["name"].get<std::string>();
        }
        SceneObject& object = scene_.createObject(std::move(name), parent);
        readObjectBody(j, object, templateRoot);
    }

    void readObjectBody(const json& j, SceneObject& object, SceneObject* templateRoot) {
        if (!j.is_object()) ctx_.fail("expected an object, found " + jsonTypeName(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            PlaceGuard g(ctx_, k);
            const json& v = it.value();
            // The name belongs to readObject, and the other two wait until after the loop, so the
            // object's own tag, layer, state and transform are set before components and children
            // are added.
            if (k == "name" || k == "components" || k == "children") continue;
            if (k == "tag") {
                if (!v.is_string()) ctx_.fail("expected a tag name");
                object.setTag(v.get<std::string>());
            } else if (k == "layer") {
                object.setLayer(readLayer(v));
            } else if (k == "active") {
                if (!v.is_boolean()) ctx_.fail("expected true or false");
                object.setActive(v.get<bool>());
            } else if (k == "position") {
                object.node().setLocalPosition(readVec3(v, ctx_));
            } else if (k == "rotation") {
                object.node().setLocalEulerAngles(readVec3(v, ctx_));
            } else if (k == "scale") {
                object.node().setLocalScale(readVec3(v, ctx_));
            } else {
                ctx_.fail("unknown key of an object");
            }
        }
        if (j.contains("components")) readComponents(j["components"], object, templateRoot);
        if (j.contains("children")) {
            PlaceGuard g(ctx_, "children");
            const json& children = j["children"];
            if (!children.is_array()) ctx_.fail("expected a list of objects");
            for (size_t i = 0; i < children.size(); ++i) {
                PlaceGuard gi(ctx_, i);
                readObject(children[i], &object.node(), templateRoot);
            }
        }
    }

    // A number is taken as the layer itself, without a lookup. A name must already be known to the
    // scene, and a negative answer from layerNamed means it is not.
    int readLayer(const json& v) {
        if (v.is_number_integer()) return v.get<int>();
        if (!v.is_string()) ctx_.fail("expected a layer name");
        const int layer = scene_.layerNamed(v.get<std::string>());
        if (layer < 0) ctx_.fail("no layer named \"" + v.get<std::string>() + "\"");
        return layer;
    }

    void readComponents(const json& list, SceneObject& object, SceneObject* templateRoot) {
        PlaceGuard g(ctx_, "components");
        if (!list.is_array()) ctx_.fail("expected a list of components");
        for (size_t i = 0; i < list.size(); ++i) {
            PlaceGuard gi(ctx_, i);
            const json& c = list[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                ctx_.fail("a component needs a \"type\"");
            const std::string type = c["type"].get<std::string>();
            const TypeInfo* info = registry_.find(type);
            // A registered type may lack a create function; content cannot make one of those, so
            // it is reported like an unknown name.
            if (!info || !info->create) {
                PlaceGuard gt(ctx_, "type");
                ctx_.fail("unknown component type \"" + type + "\"");
            }
            std::unique_ptr<Component> component = info->create();
            if (c.contains("enabled")) {
                PlaceGuard ge(ctx_, "enabled");
                if (!c["enabled"].is_boolean()) ctx_.fail("expected true or false");
                // Done before attaching: without an object, setEnabled only records the flag and
                // calls neither a hook nor the world.
                component->setEnabled(c["enabled"].get<bool>());
            }
            // The object takes ownership, while the pending list keeps a plain pointer for the
            // second pass. The place is noted here, while the guards for this component are still
            // active.
            Component& attached = object.attachForLoad(std::move(component));
            pending_.push_back({&attached, &c, ctx_.place(), templateRoot});
        }
    }

    void readNavigation(const json& nav) {
        PlaceGuard g(ctx_, "navigation");
        if (!nav.is_object()) ctx_.fail("expected an object");
        std::vector<NavFloor> floors;
        std::vector<NavObstacle> obstacles;
        // Settings that content leaves out keep their defaults. An empty navigation object still
        // leads to a build, with no floors and no obstacles.
        NavBuildSettings settings;
        for (auto it = nav.begin(); it != nav.end(); ++it) {
            PlaceGuard gk(ctx_, it.key());
            const json& v = it.value();
            if (it.key() == "floors") {
                if (!v.is_array()) ctx_.fail("expected a list of floors");
                for (size_t i = 0; i < v.size(); ++i) {
                    PlaceGuard gi(ctx_, i);
                    if (!v[i].is_object() || !v[i].contains("min") || !v[i].contains("max"))
                        ctx_.fail("a floor needs \"min\" and \"max\" [x, z]");
                    const Vec2 mn = readVec2(v[i]["min"], ctx_), mx = readVec2(v[i]["max"], ctx_);
                    NavFloor f;
                    // A floor is flat, so the second number of each pair is z: a "min" of [-5, 2]
                    // gives minX -5 and minZ 2.
                    f.minX = mn.x;
                    f.minZ = mn.y;
                    f.maxX = mx.x;
                    f.maxZ = mx.y;
                    floors.push_back(f);
                }
            } else if (it.key() == "obstacles") {
                if (!v.is_array()) ctx_.fail("expected a list of obstacles");
                for (size_t i = 0; i < v.size(); ++i) {
                    PlaceGuard gi(ctx_, i);
                    if (!v[i].is_object() || !v[i].contains("center") || !v[i].contains("halfExtents"))
                        ctx_.fail("an obstacle needs \"center\" and \"halfExtents\" [x, y, z]");
                    NavObstacle o;
                    o.centre = readVec3(v[i]["center"], ctx_);
                    o.halfExtents = readVec3(v[i]["halfExtents"], ctx_);
                    obstacles.push_back(o);
                }
            } else if (it.key() == "agentRadius") {
                if (!v.is_number()) ctx_.fail("expected a number");
                settings.agentRadius = v.get<float>();
            } else if (it.key() == "cellSize") {
                if (!v.is_number()) ctx_.fail("expected a number");
                settings.cellSize = v.get<float>();
            } else {
                ctx_.fail("unknown key of the navigation");
            }
        }
        // Only the build stands inside the try. Errors from reading the keys above already carry
        // their exact place and would lose it in a second wrapping.
        try {
            scene_.navigation().build(floors, obstacles, settings);
        } catch (const std::exception& e) {
            ctx_.fail(std::string("the navmesh cannot be built: ") + e.what());
        }
    }

    Scene& scene_;
    const ComponentRegistry& registry_;
    Resolver ctx_;
    std::vector<PendingComponent> pending_;
};

} // namespace

// An error of any kind abandons the batch and then travels on unchanged to the caller; endBatch is
// reached only after a complete build.
void ContentLoader::load(Scene& scene, const json& content) const {
    scene.beginBatch();
    try {
        Builder(scene, registry_).build(content);
    } catch (...) {
        scene.abandonBatch();
        throw;
    }
    scene.endBatch();
}

// The scene is owned here until the load succeeds, so an error destroys it and the caller gets no
// half-filled scene.
std::unique_ptr<Scene> ContentLoader::loadScene(const json& content, const SceneSettings& settings) const {
    auto scene = std::make_unique<Scene>(settings);
    load(*scene, content);
    return scene;
}

// Both a file that cannot be opened and one that does not parse become a ContentError with the
// file as its place, so callers handle one type of error.
json ContentLoader::readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file.string(), "cannot be opened");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw ContentError(file.string(), std::string("is not valid JSON: ") + e.what());
    }
}

std::unique_ptr<Scene> ContentLoader::loadSceneFile(const std::filesystem::path& file,
                                                    const SceneSettings& settings) const {
    // Read outside the try because its errors already name the file, which would otherwise appear
    // twice.
    const json content = readJsonFile(file);
    try {
        return loadScene(content, settings);
    } catch (const ContentError& e) {
        // Rebuilt from place and problem, not from what(), which already joins the two and would
        // repeat the place. A problem at "objects" in level.json is then placed at "level.json:
        // objects". Other kinds of error pass through without the file name.
        throw ContentError(file.string() + (e.place().empty() ? "" : ": " + e.place()), e.problem());
    }
}

} // namespace engine
