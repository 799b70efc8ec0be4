/*
 * Keeps a node's links in the tree and derives its world placement from the local values up the
 * parent chain. A change of local placement or parent takes a fresh stamp from one shared counter,
 * and the newest stamp along the chain tells cachedWorldPlacement whether its stored result still
 * holds. The world setters work backwards, turning a world value into the local one that yields it
 * under the current parent.
 */
#include "engine/core/Node.h"

#include "engine/core/NodeWatcher.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

LifeId Node::lifeId() const {
    return owner_->lifeId();
}

Node* Node::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Node* Node::find(std::string_view name) const {
    for (Node* c : children_)
        if (c->object().name() == name) return c;
    return nullptr;
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// A node counts as its own descendant, which also stops setParent from making a node its own
// parent.
bool Node::isDescendantOf(const Node& other) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == &other) return true;
    return false;
}

void Node::detachFromParent() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    parent_ = nullptr;
    placementChanged();
    tellWatcher();
}

// Stamps only grow, so the maximum tells of a change anywhere above: own 5 and parent 9 give 9,
// and moving the parent next raises it.
uint64_t Node::chainStamp() const {
    uint64_t stamp = stamp_;
    for (const Node* n = parent_; n; n = n->parent_)
        stamp = std::max(stamp, n->stamp_);
    return stamp;
}

void Node::setParent(Node* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && newParent->isDescendantOf(*this)) return; // would make a cycle
    // Read before the detach, since these three go through the old parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    // A node with a parent tells its watcher here, while it has none, and again at the end.
    detachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    placementChanged();
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 gives 0.5; a parent axis of 0 gives 0
        // instead of a division by zero.
        for (int i = 0; i < 3; ++i)
            localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
        placementChanged(); // the scale was written in place
    }
    tellWatcher();
    owner_->hierarchyChanged();
}

Mat4 Node::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

// World placement by composing position, rotation and scale up the chain: far cheaper than matrices,
// and exact for the uniform and axis-aligned scales that scenes use.
void Node::worldPlacement(Vec3& position, Quat& rotation, Vec3& scale) const {
    cachedWorldPlacement(position, rotation, scale);
}

// Each node keeps its own result, so a walker under a still parent costs one composition, and a node
// whose chain has not changed costs none. The same inputs give the same bits, cached or not.
uint64_t Node::cachedWorldPlacement(Vec3& position, Quat& rotation, Vec3& scale) const {
    if (!parent_) {
        position = localPosition_;
        rotation = localRotation_;
        scale = localScale_;
        return stamp_;
    }
    Vec3 pp, ps;
    Quat pr;
    const uint64_t stamp = std::max(stamp_, parent_->cachedWorldPlacement(pp, pr, ps));
    if (world_.stamp != stamp) {
        // With the parent at x 10 and scale 2, unrotated, a local x of 1 lands at 12.
        world_.position = pp + pr * (ps * localPosition_);
        world_.rotation = pr * localRotation_;
        world_.scale = ps * localScale_;
        world_.stamp = stamp;
    }
    position = world_.position;
    rotation = world_.rotation;
    scale = world_.scale;
    return stamp;
}

Vec3 Node::position() const {
    if (!parent_) return localPosition_;
    Vec3 p, s;
    Quat r;
    parent_->cachedWorldPlacement(p, r, s);
    return p + r * (s * localPosition_);
}

Quat Node::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Node::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Node::setPosition(Vec3 world) {
    assignPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(world, 1.0f)) : world);
}

void Node::tellWatcher() const {
    if (watcher_) watcher_->nodeMoved();
}

void Node::setRotation(Quat world) {
    // Solves parent * local = world for local; normalizing keeps rounding errors from building up.
    assign(localRotation_, glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world));
}

} // namespace engine
