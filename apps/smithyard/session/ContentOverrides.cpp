/*
 * Writes the --set values into the shop's JSON before the game loads it. For each override, apply
 * finds the object, then its component, then the field, while a place string such as
 * objects[2].components[0].cost grows along the way. A step that fails throws OverrideError,
 * mostly with similar names as a hint. The places are kept so that explain can trace a later
 * content error back to the option that caused it.
 */
#include "apps/smithyard/session/ContentOverrides.h"

#include "apps/smithyard/session/NearestNames.h"

#include "engine/assembly/ComponentRegistry.h"
#include "engine/core/ContentError.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace smithyard {

namespace {

using nlohmann::json;

// Unnamed objects all answer to "Object", in paths as well as in the search by bare name.
std::string nameOf(const json& object) {
    return object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>()
                                                                 : "Object";
}

// The pointer leads into the JSON tree being searched, so an entry is good only while that tree is
// alive and its lists are not resized.
struct Visited {
    json* object;
    std::string path;  // HUD/ShopPanel/Clerk1
    std::string place; // objects[12].children[3]
};

// Lists a parent before its children. Items that are not objects are skipped but still counted by
// i, so the place keeps the index the item has in the file.
void visit(json& list, const std::string& parentPath, const std::string& parentPlace, const char* key,
           std::vector<Visited>& out) {
    if (!list.is_array()) return;
    for (size_t i = 0; i < list.size(); ++i) {
        json& object = list[i];
        if (!object.is_object()) continue;
        const std::string path = parentPath.empty() ? nameOf(object) : parentPath + "/" + nameOf(object);
        const std::string place =
            (parentPlace.empty() ? "" : parentPlace + ".") + key + "[" + std::to_string(i) + "]";
        out.push_back({&object, path, place});
        if (object.contains("children")) visit(object["children"], path, place, "children", out);
    }
}

// "a.b[2].c" -> {"a", "b", "[2]", "c"}
std::vector<std::string> fieldSegments(const std::string& field) {
    std::vector<std::string> out;
    std::string current;
    for (char c : field) {
        // A "[" ends the name before it and opens a segment that keeps its bracket, which is how
        // findField tells items from names. The "." after a "]" meets an empty current and adds
        // nothing, so no segment is ever empty. An unclosed "[2" stays as it is and is refused by
        // itemNumber.
        if (c == '.' || c == '[') {
            if (!current.empty()) out.push_back(current);
            current = c == '[' ? "[" : "";
        } else if (c == ']') {
            out.push_back(current + "]");
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

std::string kindOf(const json& j) {
    if (j.is_number()) return "a number";
    if (j.is_boolean()) return "true or false";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    return "null";
}

// "[3]" -> 3. Anything but digits between the brackets ("[x]", "[]", a number past any list) is a mistake
// of the override.
size_t itemNumber(const std::string& segment, const Override& o) {
    const bool closed = segment.size() >= 2 && segment.back() == ']';
    const std::string digits = closed ? segment.substr(1, segment.size() - 2) : "";
    size_t index = 0;
    // from_chars stops at the first character that is no digit, so "[2x]" is caught by end falling
    // short, and a number too large for size_t by the error code.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw OverrideError("--set " + o.text + ": \"" + segment +
                            "\" is not an item number (items are numbered [0], [1], ...)");
    return index;
}

// The prefix must end where a segment ends: a place of "a.cost" covers "a.cost" and "a.cost[2]"
// but not "a.costs".
bool placeWithin(const std::string& place, const std::string& prefix) {
    return place.starts_with(prefix) &&
           (place.size() == prefix.size() || place[prefix.size()] == '.' || place[prefix.size()] == '[');
}

} // namespace

ContentOverrides::ContentOverrides(const engine::ComponentRegistry& registry, Overrides overrides)
    : registry_(registry), overrides_(std::move(overrides)) {}

ContentOverrides::Found ContentOverrides::findObject(json& content, const Override& o) const {
    std::vector<Visited> all;
    if (content.is_object() && content.contains("objects")) visit(content["objects"], "", "", "objects", all);
    // An exact path goes first, and the first match wins. A top-level object's path is just its
    // name, so it is chosen even when nested objects share that name.
    for (const Visited& v : all)
        if (v.path == o.objectPath) return {v.object, v.place};
    // A bare name that is found once in the scene is enough ("CastingForge").
    std::vector<const Visited*> named;
    for (const Visited& v : all)
        if (nameOf(*v.object) == o.objectPath) named.push_back(&v);
    if (named.size() == 1) return {named.front()->object, named.front()->place};
    std::vector<std::string> paths;
    for (const Visited& v : all)
        paths.push_back(v.path);
    if (named.size() > 1) {
        // Only the namesakes' paths are offered here, since one of them must be what was meant.
        paths.clear();
        for (const Visited* v : named)
            paths.push_back(v->path);
        throw OverrideError("--set " + o.text + ": more than one object is named \"" + o.objectPath +
                            "\"; give its path" + NearestNames::to(o.objectPath, paths));
    }
    throw OverrideError("--set " + o.text + ": no object \"" + o.objectPath + "\"" +
                        NearestNames::to(o.objectPath, paths));
}

json& ContentOverrides::findComponent(const Found& object, const Override& o, std::string& place) const {
    std::vector<std::string> types;
    // contains is asked first because operator[] on a JSON object that may be changed would insert
    // a missing key.
    json* components = object.object->contains("components") ? &(*object.object)["components"] : nullptr;
    if (components && components->is_array()) {
        for (size_t i = 0; i < components->size(); ++i) {
            json& c = (*components)[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            // With several components of one type the first is taken. The types passed over serve
            // as suggestions if none matches.
            if (c["type"] == o.component) {
                place = object.place + ".components[" + std::to_string(i) + "]";
                return c;
            }
            types.push_back(c["type"].get<std::string>());
        }
    }
    throw OverrideError("--set " + o.text + ": \"" + o.objectPath + "\" has no " + o.component +
                        " component" + NearestNames::to(o.component, types));
}

json& ContentOverrides::findField(json& component, const Override& o, std::string& place) const {
    const engine::TypeInfo* info = registry_.find(o.component);
    std::vector<std::string> segments = fieldSegments(o.field);
    // Also refuses a field that starts with an item number, since a component is a record. Taking
    // front() of the segment is fine because fieldSegments yields no empty ones.
    if (!info || segments.empty() || segments.front().front() == '[')
        throw OverrideError("--set " + o.text + ": no field \"" + o.field + "\"");
    // A field known to the registry passes even if the shop's JSON does not write it out.
    if (!info->field(segments.front())) {
        // A field of one of the component's records may be named alone: BankManager.initialCoin.
        std::vector<std::string> owners;
        for (auto it = component.begin(); it != component.end(); ++it)
            if (it.value().is_object() && it.value().contains(segments.front())) owners.push_back(it.key());
        // The short form works only when exactly one record holds the name; its key is then put in
        // front, as if the full path had been given. With none or several, the error offers the
        // component's fields and the names inside its records.
        if (owners.size() == 1) {
            segments.insert(segments.begin(), owners.front());
        } else {
            std::vector<std::string> names;
            for (const engine::FieldInfo& f : info->fields)
                names.push_back(f.name);
            for (auto it = component.begin(); it != component.end(); ++it)
                if (it.value().is_object())
                    for (auto inner = it.value().begin(); inner != it.value().end(); ++inner)
                        names.push_back(inner.key());
            throw OverrideError("--set " + o.text + ": " + o.component + " has no field \"" +
                                segments.front() + "\"" + NearestNames::to(segments.front(), names));
        }
    }
    json* at = &component;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::string& s = segments[i];
        const bool last = i + 1 == segments.size();
        if (s.front() == '[') {
            const size_t index = itemNumber(s, o);
            // Items can be changed but not added: a list of three takes [0] to [2].
            if (!at->is_array() || index >= at->size())
                throw OverrideError("--set " + o.text + ": " + place + " has no item " + s +
                                    (at->is_array() ? " (it has " + std::to_string(at->size()) + ")" : ""));
            at = &(*at)[index];
            place += s;
            continue;
        }
        if (!at->is_object())
            throw OverrideError("--set " + o.text + ": " + place + " is " + kindOf(*at) + ", not a record");
        // Only the steps on the way must exist. A missing last name is created by operator[] below
        // as null, so a field the file leaves out can still be set.
        if (!last && !at->contains(s)) {
            std::vector<std::string> keys;
            for (auto it = at->begin(); it != at->end(); ++it)
                keys.push_back(it.key());
            throw OverrideError("--set " + o.text + ": no \"" + s + "\" here" + NearestNames::to(s, keys));
        }
        at = &(*at)[s];
        place += "." + s;
    }
    return *at;
}

void ContentOverrides::apply(json& content) {
    // places_[i] belongs to overrides_[i], so it is emptied before each run and filled in the same
    // order.
    places_.clear();
    if (overrides_.empty()) return;
    // All changes go to a copy, so an override that throws leaves the caller's content as it was,
    // without the ones before it.
    json changed = content;
    for (const Override& o : overrides_) {
        // Searched afresh for each override, in the tree already changed by earlier ones; for the
        // same field the last value stays.
        const Found object = findObject(changed, o);
        std::string place;
        json& component = findComponent(object, o, place);
        json& field = findField(component, o, place);
        // Null, which includes a field just created, takes any kind. Numbers are compared with
        // is_number because JSON integers and floats have different types: 50 may replace 49.5,
        // but "50" may not.
        const bool sameKind =
            field.is_null() || (field.is_number() && o.value.is_number()) || field.type() == o.value.type();
        if (!sameKind)
            throw OverrideError("--set " + o.text + ": " + o.component + "." + o.field + " is " +
                                kindOf(field) + ", the value is " + kindOf(o.value));
        field = o.value;
        places_.push_back(place);
    }
    content = std::move(changed);
}

std::optional<std::string> ContentOverrides::explain(const engine::ContentError& error) const {
    // Goes from last to first, so when two overrides cover the place, the later one, whose value
    // stands, is named. An error outside all of them gives nullopt: the fault lies in the shop
    // itself.
    for (size_t i = places_.size(); i-- > 0;)
        if (placeWithin(error.place(), places_[i]))
            return "--set " + overrides_[i].text + ": " + error.problem() + " (at " + error.place() + ")";
    return std::nullopt;
}

} // namespace smithyard
