#pragma once
// Node: where a scene object is. Local placement relative to its parent, world placement derived,
// and the ordered list of children the object owns.
#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/core/PoolAllocator.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace engine {

class NodeWatcher;
class SceneObject;

class Node {
public:
    explicit Node(SceneObject& owner) : owner_(&owner) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    SceneObject& object() const { return *owner_; }
    LifeId lifeId() const;

    // Hierarchy.
    Node* parent() const { return parent_; }
    using Children = PooledVector<Node*>; // made and dropped with every spawned object
    const Children& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* child(int index) const;
    Node* find(std::string_view name) const; // a direct child by name
    int siblingIndex() const;
    bool isDescendantOf(const Node& other) const;
    // Keeps the world placement by default; with keepWorld false the local values stay as they were.
    void setParent(Node* newParent, bool keepWorld = true);

    // Local placement.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
    void setLocalPosition(Vec3 p) { assignPosition(p); }
    // The same write from the node's watcher itself, which need not be told of its own move.
    void setLocalPositionFromWatcher(Vec3 p) { assign(localPosition_, p); }
    void setLocalRotation(Quat q) { assign(localRotation_, glm::normalize(q)); }
    void setLocalScale(Vec3 s) { assign(localScale_, s); }
    // Only the height changes: the same as setting the whole scale with its width and depth as they are.
    void setLocalScaleY(float y) { assign(localScale_.y, y); }
    void setLocalEulerAngles(Vec3 degrees) { assign(localRotation_, quatFromEulerDegrees(degrees)); }

    // A new value each time the world placement may have changed: this node's or an ancestor's local
    // placement, or its parent. A cache of a world value keeps the stamp it was computed at and stays
    // good while the stamp is the same. A write of the very same value changes nothing.
    uint64_t placementStamp() const { return parent_ ? chainStamp() : stamp_; }
    // Asks the memory early for what the stamp and the local placement read: a pass over many scattered
    // nodes need not wait for each in turn.
    void prefetchPlacement() const {
        __builtin_prefetch(&parent_);
        __builtin_prefetch(&localScale_);
    }

    // World placement.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
    Vec3 lossyScale() const;
    Mat4 localToWorld() const;
    void worldPlacement(Vec3& position, Quat& rotation, Vec3& scale) const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEulerDegrees(degrees)); }

    // The one watcher told when this node's own position or its parent changes (null for none).
    void setWatcher(NodeWatcher* watcher) { watcher_ = watcher; }
    NodeWatcher* watcher() const { return watcher_; }

    // Facing: the world direction of local +z. Setting it turns the node to look along it.
    Vec3 forward() const { return rotation() * kForward; }
    void setForward(Vec3 direction) { setRotation(lookRotation(direction)); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * kUp; }

    Vec3 transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }
    Vec3 inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }

private:
    friend class SceneObject;
    friend class Spawner;
    friend class World;
    void detachFromParent();
    uint64_t chainStamp() const; // the newest stamp of this node and its ancestors
    // The world placement, kept behind the stamp it was worked out at; returns that stamp.
    uint64_t cachedWorldPlacement(Vec3& position, Quat& rotation, Vec3& scale) const;
    template <class V> void assign(V& field, const V& value) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
        field = value;
        placementChanged();
    }
    void assignPosition(const Vec3& value) {
        if (std::memcmp(&localPosition_, &value, sizeof(Vec3)) == 0) return;
        localPosition_ = value;
        placementChanged();
        if (watcher_) tellWatcher();
    }
    void tellWatcher() const;
    // A stamp newer than every other: the newest stamp up the chain tells of a change anywhere along it.
    void placementChanged() { stamp_ = ++lastStamp_; }
    static inline uint64_t lastStamp_ = 0;

    // Side by side, what the stamp and a root's position and scale read: a pass over many scattered nodes
    // then mostly waits for one line of memory per node rather than two.
    Node* parent_ = nullptr;
    uint64_t stamp_ = ++lastStamp_;
    Vec3 localPosition_{0.0f};
    Vec3 localScale_{1.0f};
    Quat localRotation_ = identityRotation();
    SceneObject* owner_;
    NodeWatcher* watcher_ = nullptr;
    Children children_;
    struct WorldCache {
        uint64_t stamp = 0; // no placement has this stamp
        Vec3 position{0.0f};
        Quat rotation = identityRotation();
        Vec3 scale{1.0f};
    };
    mutable WorldCache world_;
};

} // namespace engine
