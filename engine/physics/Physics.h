#pragma once
// Physics: the fixed step. Loose bodies fall and settle; trigger boxes report bodies entering and leaving.
// Ray queries serve taps.
// It works only on change: its lists of boxes and bodies are rebuilt when boxes, bodies or the components
// that hear triggers change, a body whose last step changed nothing is not stepped again until something
// about it changes, a body far from every listened trigger is passed over while it stays within the room
// its last test found, and trigger pairs are found by sorting the boxes along one floor axis, among the
// pairs someone listens to.
#include "engine/core/Life.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class World;
class Node;
class SceneObject;
class BoxCollider;
class Rigidbody;
struct Ray;

class Physics {
public:
    explicit Physics(World& world) : world_(world) {}
    static constexpr float kGravity = 9.81f;
    static constexpr float kRestSpeed = 0.05f;

    void step(float dt);
    // The nearest non-trigger collider on an active object that the ray hits.
    SceneObject* raycast(const Ray& ray, float* distance = nullptr) const;

private:
    struct Contact {
        LifeId trigger;
        LifeId body;
        BoxCollider* triggerCollider;
        SceneObject* bodyObject;
        bool operator==(const Contact& o) const {
            return trigger.index == o.trigger.index && trigger.generation == o.trigger.generation &&
                   body.index == o.body.index && body.generation == o.body.generation;
        }
    };
    struct Box {
        BoxCollider* collider;
        SceneObject* object;
        const Node* node;
        Rigidbody* body;
        int bodyIndex; // its body's place in bodies_, or -1
        Vec3 min, max;
        bool listened = true;       // some component on its object hears trigger events
        uint64_t componentsStamp{}; // its object's, when listened was found
    };
    // What a body's step read, kept when the step changed nothing: the same again changes nothing again.
    struct Settled {
        bool valid = false;
        uint64_t stamp = 0;
        Vec3 velocity{0.0f};
        float dt = 0, friction = 0, boxCenterY = 0, boxSizeY = 0;
        bool useGravity = false;
    };
    // What the reach pass reads and writes for a body nobody listens to, side by side in one dense list
    // apart from the rest of the body's entry, so that the pass streams through it: its node, the extent
    // of its box as it was when the list was made (a moved or resized box makes it anew), and what its
    // last reach test saw with the answer. The same placement, box and reach give the same answer.
    struct ReachEntry {
        const Node* node = nullptr;
        uint64_t stamp = 0;      // no placement has this stamp
        Vec3 position{0.0f};     // of a root body found out of reach
        float moveRoom = -1.0f;  // how far it may move from there along each axis and still be out of reach,
        float scaleRoom = -1.0f; // while no axis of its scale has a greater magnitude than this
        float extent = 0.0f;     // the summed magnitudes of its box's centre and half size
        int body = -1;           // its place in bodies_
        bool out = false;
    };
    struct BodyEntry {
        Rigidbody* body;
        Box* box;
        const Node* node; // its box's too
        const BoxCollider* collider;
        Settled settled;
        int reachIndex;           // its place in reach_, or -1
        uint64_t componentsStamp; // its object's, when collider was found; last, as only a rebuild reads it
    };
    struct Pair {
        int trigger; // index into boxes_
        int body;    // index into bodies_
        bool operator<(const Pair& o) const {
            return trigger != o.trigger ? trigger < o.trigger : body < o.body;
        }
    };
    void gatherIfChanged();
    void gather();
    void keepWhatWasSeen();
    static const BoxCollider* ownBox(const Rigidbody& body);
    void refreshListened();
    const Box* sameBoxBefore(const Box& box, size_t& next) const;
    void integrate(float dt);
    static void integrateBody(BodyEntry& entry, float dt);
    static bool unchangedSince(const BodyEntry& entry, float dt);
    void sortParticipants();
    void listReachEntries();
    void forgetReachTests();
    void listLooseBodies();
    void updateTriggers();
    void boundTriggers();
    void boundBodies();
    void findReachingBodies();
    static constexpr size_t kPrefetchAhead = 6; // bodies whose reach test is asked of the memory early
    bool stillOutOfReach(ReachEntry& entry) const;
    static bool withinRoom(const Node& node, const ReachEntry& entry);
    void testReach(ReachEntry& entry) const;
    float roomAt(Vec3 position) const;
    // A move by d along every axis may bring the body d nearer the reach and add 3d to its position's
    // magnitudes, which the margins grow with: d times this covers both.
    static constexpr float kMoveMargin = 1.001f;
    void findPairs();
    template <class BoxOf> void sortAlong(int axis, BoxOf&& boxOf);
    void findPairsOfListeners();
    void findPairsByTestingAll();
    static constexpr size_t kDirectTestsPerItem = 8; // a direct test costs about an eighth of a sorted item
    void testPair(int triggerIndex, int bodyIndex);
    void notifyChanges();

    World& world_;
    uint64_t seenStructure_ = ~uint64_t{0};
    // At the last gather: the world's versions of the boxes, bodies and trigger hearers, and the boxes'
    // and bodies' settings versions.
    uint64_t seenBoxes_ = ~uint64_t{0}, seenBodies_ = ~uint64_t{0}, seenHearers_ = ~uint64_t{0};
    uint64_t seenShapes_ = 0, seenKinds_ = 0;
    std::vector<Contact> contacts_;
    std::vector<Contact> current_;
    std::vector<Box> boxes_;
    std::vector<Box> lastBoxes_; // the boxes before the structure last changed
    std::vector<BodyEntry> bodies_;
    std::vector<BodyEntry> lastBodies_; // the bodies before the structure last changed
    std::vector<ReachEntry> reach_;     // every unlistened body with a box, in the order of bodies_
    std::vector<ReachEntry> lastReach_;
    std::vector<int> looseBodies_; // the bodies that are not kinematic, by index into bodies_
    std::vector<BoxCollider*> colliderBuffer_;
    std::vector<Rigidbody*> bodyBuffer_;
    struct SweepItem {
        float start; // the low end of its box along the sweep axis
        int item;
    };
    std::vector<int> sweep_; // the triggers and bodies taking part this step
    std::vector<int> lastSweep_;
    std::vector<SweepItem> order_; // the same, sorted along the sweep axis
    std::vector<int> reaching_[4]; // those whose box still reaches the current one along the axis
    std::vector<Pair> pairs_;
    // Fixed until the structure changes: the triggers taking part by index into boxes_, bodies with a box
    // by index into bodies_, each in creation order.
    std::vector<int> triggers_, listenedTriggers_, otherTriggers_;
    std::vector<int> listenedBodies_, otherBodies_;
    std::vector<int> reachingBodies_, allBodies_; // taking part this step
    bool reachValid_ = false;                     // the listened triggers' bounds hold no NaN
    Vec3 reachMin_{0.0f}, reachMax_{0.0f};        // around every listened trigger
    float reachSize_ = 0.0f;                      // how far from the origin the reach lies, for the margin
    std::vector<Contact> known_;                  // the last step's contacts, sorted for look-ups
};

} // namespace engine
