#pragma once
// LoadContext: what a field codec needs while content is read: where in the JSON it is (for the error
// message), how to find an object by path, and which component types exist.
#include "engine/core/ContentError.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class TypeRegistry;
class World;

class LoadContext {
public:
    LoadContext(World& world, const TypeRegistry& registry) : world_(world), registry_(registry) {}
    virtual ~LoadContext() = default;

    World& world() const { return world_; }
    const TypeRegistry& registry() const { return registry_; }

    // Resolves a reference string: a scene path "Shop/Counter1", a path inside the template being read
    // ("." is its root, "Body/Hand" below it), or "template:Popup/popup".
    virtual SceneObject* resolve(std::string_view path) = 0;

    // The JSON place, built up as the reader descends: objects[2].components[0].counters[3]
    std::string place() const;
    void push(std::string segment) { segments_.push_back(std::move(segment)); }
    void pushIndex(size_t index) { segments_.push_back("[" + std::to_string(index) + "]"); }
    void pop() { segments_.pop_back(); }
    [[noreturn]] void fail(const std::string& problem) const { throw ContentError(place(), problem); }

private:
    World& world_;
    const TypeRegistry& registry_;
    std::vector<std::string> segments_;
};

// Keeps the place right while one segment is being read.
class PlaceGuard {
public:
    PlaceGuard(LoadContext& ctx, std::string segment) : ctx_(ctx) { ctx_.push(std::move(segment)); }
    PlaceGuard(LoadContext& ctx, size_t index) : ctx_(ctx) { ctx_.pushIndex(index); }
    ~PlaceGuard() { ctx_.pop(); }
    PlaceGuard(const PlaceGuard&) = delete;
    PlaceGuard& operator=(const PlaceGuard&) = delete;

private:
    LoadContext& ctx_;
};

} // namespace engine
