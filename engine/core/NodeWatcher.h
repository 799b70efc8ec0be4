#pragma once
// NodeWatcher: what a node tells when it moves by itself — its own position written with a new value, or
// a new parent. For a node without a parent that is everything that can move it, so a watcher can sleep
// until told instead of looking every frame. A node has at most one watcher.

namespace engine {

class NodeWatcher {
public:
    virtual void nodeMoved() = 0;

protected:
    ~NodeWatcher() = default;
};

} // namespace engine
