/*
 * Builds a world's objects from parsed JSON in passes, not in one walk. ContentReader::read opens
 * a batch on the world and hands the content to a Builder, which reads layers, then templates,
 * then objects, attaching components as it goes but only queuing their fields. Once the whole tree
 * exists, the queue is walked twice, to fill the fields and then to check them, and the added
 * sections run last. One Resolver serves all these steps, turning paths into objects and carrying
 * the current place for error messages. An exception from the build abandons the batch.
 */
#include "engine/core/ContentReader.h"

#include "engine/core/Codec.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;

// The library names the place of a syntax error itself; a number too large for it names only the number,
// so its first appearance in the text is shown.
std::string placeOf(std::string_view text, const json::exception& e) {
    const std::string message = e.what();
    const auto open = message.find('\'');
    const auto close = message.rfind('\'');
    // Error 406 is the library's number overflow, whose message quotes the number. Any other error
    // gives an empty string, which parseJson can put in front of the message without effect.
    if (e.id != 406 || open == std::string::npos || close <= open) return "";
    const auto at = text.find(message.substr(open + 1, close - open - 1));
    if (at == std::string_view::npos) return "";
    const auto before = text.substr(0, at);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto lineStart = before.rfind('\n');
    const auto column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

// A component already attached to its object whose fields are still unread. The pointer to the
// fields borrows from the JSON given to build, which must stay alive and unchanged until the queue
// is done.
struct PendingComponent {
    Component* component;
    const json* fields;
    // Kept as text because the guards that spelled it out are gone when the fields are read.
    std::string place;
    SceneObject* templateRoot;
};

// Resolves references while fields are read: inside a template first, then in the world.
class Resolver : public LoadContext {
public:
    Resolver(World& world, const TypeRegistry& registry) : LoadContext(world, registry) {}
    SceneObject* templateRoot = nullptr;

    SceneObject* resolve(std::string_view path) override {
        constexpr std::string_view kTemplate = "template:";
        if (path.starts_with(kTemplate)) {
            SceneObject* t = world().templateAt(path.substr(kTemplate.size()));
            if (!t) fail("no template at \"" + std::string(path.substr(kTemplate.size())) + "\"");
            return t;
        }
        // Paths inside a template start from the root's children, so the root's own name is not
        // part of them. A miss goes on to the world's roots, but an ambiguous name fails in walk
        // at once.
        if (templateRoot) {
            if (path == ".") return templateRoot;
            if (SceneObject* inside = walk(templateRoot->node().children(), path)) return inside;
        }
        Node::Children roots;
        for (SceneObject* r : world().roots())
            roots.push_back(&r->node());
        if (SceneObject* found = walk(roots, path)) return found;
        fail("no object named \"" + std::string(path) + "\"");
    }

private:
    // Goes down one level per part. For "Shop/Door" the first turn matches "Shop" in the given
    // level and leaves "Door" for Shop's children. Null means that a part was missing or the path
    // was empty.
    SceneObject* walk(const Node::Children& level, std::string_view path) {
        const Node::Children* current = &level;
        SceneObject* found = nullptr;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            found = nullptr;
            for (Node* n : *current) {
                if (n->object().name() != part) continue;
                // The loop runs on after a match to notice twins among siblings; equal names under
                // different parents do not conflict.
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
    using Sections = std::vector<std::pair<std::string, ContentReader::SectionReader>>;

    Builder(World& world, const TypeRegistry& registry, const Sections& sections)
        : world_(world), registry_(registry), sections_(sections), ctx_(world, registry) {}

    void build(const json& content) {
        if (!content.is_object()) ctx_.fail("the content must be a JSON object");
        // Keys are checked before anything is created. A top-level "name" is accepted but not used
        // here.
        for (auto it = content.begin(); it != content.end(); ++it) {
            const std::string& k = it.key();
            if (k != "layers" && k != "templates" && k != "objects" && k != "name" && !isSection(k)) {
                PlaceGuard g(ctx_, k);
                ctx_.fail("unknown key at the top of the content");
            }
        }
        // Layers come first because templates and objects may refer to them by name.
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
        // Fields wait until all objects exist, so a reference may name one that stands later in
        // the content.
        for (const PendingComponent& p : pending_) {
            PlaceGuard g(ctx_, p.place);
            // Set for each component, null included, or one outside templates would search the
            // template of the component before it.
            ctx_.templateRoot = p.templateRoot;
            const TypeInfo& info = p.component->typeInfo();
            loadFields(info, info.self(p.component), *p.fields, ctx_, {"type", "enabled"});
        }
        // A separate loop, so that a check can rely on the fields of later components too.
        for (const PendingComponent& p : pending_) {
            PlaceGuard g(ctx_, p.place);
            p.component->checkContent(ctx_);
        }
        // Readers run in the order they were added, not the order of keys in the content.
        for (const auto& [key, read] : sections_)
            if (content.contains(key)) {
                PlaceGuard g(ctx_, key);
                read(content[key], ctx_);
            }
    }

private:
    bool isSection(const std::string& key) const {
        for (const auto& section : sections_)
            if (section.first == key) return true;
        return false;
    }

    void readLayers(const json& layers) {
        PlaceGuard g(ctx_, "layers");
        if (!layers.is_array()) ctx_.fail("expected a list of layer names");
        for (size_t i = 0; i < layers.size(); ++i) {
            PlaceGuard gi(ctx_, i);
            if (!layers[i].is_string()) ctx_.fail("expected a layer name");
            world_.addLayer(layers[i].get<std::string>());
        }
    }

    void readTemplates(const json& templates) {
        PlaceGuard g(ctx_, "templates");
        if (!templates.is_object()) ctx_.fail("expected an object of templates by path");
        for (auto it = templates.begin(); it != templates.end(); ++it) {
            PlaceGuard gi(ctx_, it.key());
            if (world_.templateAt(it.key())) ctx_.fail("a second template at this path");
            SceneObject& root = world_.createTemplate(it.key());
            // The root exists already, so readObject is bypassed. Passing it as the template root
            // lets components beneath it resolve paths within the template.
            readObjectBody(it.value(), root, &root);
        }
    }

    void readObject(const json& j, Node* parent, SceneObject* templateRoot) {
        if (!j.is_object()) ctx_.fail("expected an object, found " + jsonTypeName(j));
        std::string name = "Object";
        if (j.contains("name")) {
            PlaceGuard g(ctx_, "name");
            if (!j["name"].is_string()) ctx_.fail("expected a name");
            name = j["name"].get<std::string>();
        }
        SceneObject& object = world_.createObject(std::move(name), parent);
        readObjectBody(j, object, templateRoot);
    }

    void readObjectBody(const json& j, SceneObject& object, SceneObject* templateRoot) {
        // Template bodies arrive here without passing through readObject, so they need this check.
        if (!j.is_object()) ctx_.fail("expected an object, found " + jsonTypeName(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            PlaceGuard g(ctx_, k);
            const json& v = it.value();
            // Left until after the loop: the library iterates keys alphabetically, so "components"
            // would otherwise be handled before "layer" and "position" were applied.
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

    int readLayer(const json& v) {
        // An integer is taken as the layer index itself, with no name lookup.
        if (v.is_number_integer()) return v.get<int>();
        if (!v.is_string()) ctx_.fail("expected a layer name");
        const int layer = world_.layerNamed(v.get<std::string>());
        if (layer < 0) ctx_.fail("no layer named \"" + v.get<std::string>() + "\"");
        return layer;
    }

    void readComponents(const json& list, SceneObject& object, SceneObject* templateRoot) {
        PlaceGuard g(ctx_, "components");
        if (!list.is_array()) ctx_.fail("expected a list of components");
        for (size_t i = 0; i < list.size(); ++i) {
            PlaceGuard gi(ctx_, i);
            const json& c = list[i];
            // The order matters: indexing a const JSON object by a missing key is undefined, so
            // contains must come first.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                ctx_.fail("a component needs a \"type\"");
            const std::string type = c["type"].get<std::string>();
            const TypeInfo* info = registry_.find(type);
            // A type registered without a create function cannot be built from content and gets
            // the same error as an unknown name.
            if (!info || !info->create) {
                PlaceGuard gt(ctx_, "type");
                ctx_.fail("unknown component type \"" + type + "\"");
            }
            std::unique_ptr<Component> component = info->create();
            if (c.contains("enabled")) {
                PlaceGuard ge(ctx_, "enabled");
                if (!c["enabled"].is_boolean()) ctx_.fail("expected true or false");
                component->setEnabled(c["enabled"].get<bool>());
            }
            Component& attached = object.attachForLoad(std::move(component));
            // The place is copied while this component's guards still stand.
            pending_.push_back({&attached, &c, ctx_.place(), templateRoot});
        }
    }

    World& world_;
    const TypeRegistry& registry_;
    const Sections& sections_;
    Resolver ctx_;
    std::vector<PendingComponent> pending_;
};

} // namespace

// Adding a key twice keeps both readers, and both run.
ContentReader& ContentReader::addSection(std::string key, SectionReader reader) {
    sections_.emplace_back(std::move(key), std::move(reader));
    return *this;
}

// Success ends the batch; a failed build abandons it before the exception leaves.
void ContentReader::read(World& world, const json& content) const {
    world.beginBatch();
    try {
        Builder(world, registry_, sections_).build(content);
    } catch (const json::exception& e) {
        // Every value is checked for its kind before it is read; this is a last guard, not a path.
        world.abandonBatch();
        throw ContentError("", std::string("a value cannot be read: ") + e.what());
    } catch (...) {
        world.abandonBatch();
        throw;
    }
    world.endBatch();
}

json ContentReader::readJsonFile(const std::filesystem::path& file) {
    std::error_code error;
    // Tested separately because some platforms let a directory be opened as a stream. The
    // error_code form does not throw, and a missing file gives false here and fails at the open
    // below.
    if (std::filesystem::is_directory(file, error)) throw ContentError(file.string(), "is a directory");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string(), "cannot be opened");
    std::ostringstream text;
    try {
        // An empty file gives an empty string, which parseJson rejects as invalid JSON.
        text << in.rdbuf();
    } catch (const std::exception& e) {
        throw ContentError(file.string(), std::string("cannot be read: ") + e.what());
    }
    if (in.bad()) throw ContentError(file.string(), "cannot be read");
    return parseJson(text.str(), file.string());
}

json ContentReader::parseJson(std::string_view text, const std::string& name) {
    // The depth is held down as the text is read: reading a scene descends once per level, and content
    // thousands of levels deep would run the program out of stack.
    const json::parser_callback_t limitDepth = [&name](int depth, json::parse_event_t, json&) {
        // Depth 256 passes; 257 throws and so stops the parse at once.
        if (depth > kMostDepth)
            throw ContentError(name, "is nested more than " + std::to_string(kMostDepth) + " levels deep");
        // True keeps the value; false would make the parser discard it.
        return true;
    };
    try {
        return json::parse(text, limitDepth);
    } catch (const json::exception& e) {
        throw ContentError(name, "is not valid JSON: " + placeOf(text, e) + e.what());
    }
}

} // namespace engine
