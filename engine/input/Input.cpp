/*
 * Turns queued pointer events into interface presses, button clicks and taps on colliders. The
 * feeding calls only append to a queue; process() drains it in order, moving the pointer before it
 * acts on each event. A press remembers its element, and the following release compares that with
 * what then lies under the pointer to decide on a click. Components hear of a tap or click before
 * the listeners do.
 */
#include "engine/input/Input.h"

#include "engine/core/ComponentFault.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"

namespace engine {

void Input::moveTo(Vec2 screen) {
    queue_.push_back({Kind::Move, screen});
}
void Input::press(Vec2 screen) {
    queue_.push_back({Kind::Press, screen});
}
void Input::release(Vec2 screen) {
    queue_.push_back({Kind::Release, screen});
}

// Both listener lists draw ids from one counter, so an id alone tells stopListening() which entry
// to drop.
int Input::listenToTaps(TapListener listener) {
    tapListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

int Input::listenToClicks(ClickListener listener) {
    clickListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void Input::stopListening(int id) {
    std::erase_if(tapListeners_, [id](const auto& l) { return l.first == id; });
    std::erase_if(clickListeners_, [id](const auto& l) { return l.first == id; });
}

void Input::process() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    std::vector<Event> events;
    // Swapping empties the queue first: an event fed by a handler during the loop waits for the
    // next call and cannot disturb the iteration.
    events.swap(queue_);
    for (const Event& e : events) {
        pointer_ = e.at;
        if (e.kind == Kind::Press) {
            pressedThisFrame_ = true;
            held_ = true;
            handlePress();
        } else if (e.kind == Kind::Release) {
            releasedThisFrame_ = true;
            held_ = false;
            handleRelease();
        }
    }
}

SceneObject* Input::pressTarget(Vec2 screen) const {
    const auto hits = ui_.hitTest(screen);
    if (hits.empty()) return nullptr;
    // The press goes to the nearest button at or above the topmost element.
    for (Node* n = &hits.front()->node(); n; n = n->parent())
        if (n->object().getComponent<Button>()) return &n->object();
    // With no button on the way up, the element itself takes the press, which keeps it from
    // tapping the world behind.
    return hits.front();
}

static void tell(SceneObject& target, void (Component::*hook)(), std::string_view name) {
    for (const auto& c : target.components())
        if (c->isActiveAndEnabled()) ComponentFault::guard(*c, name, [&] { ((*c).*hook)(); });
}

void Input::handlePress() {
    if (SceneObject* element = pressTarget(pointer_)) {
        pressed_.reset(element);
        tell(*element, &Component::onPointerDown, "onPointerDown");
        return;
    }
    // Not over the interface: a tap on the nearest collider under the pointer.
    Camera* camera = Camera::main(world_);
    if (!camera) return;
    if (SceneObject* hit = physics_.raycast(camera->screenRay(pointer_))) {
        lastTapped_.reset(hit);
        tell(*hit, &Component::onTap, "onTap");
        for (const auto& [id, listener] : tapListeners_)
            listener(*hit);
    }
}

void Input::handleRelease() {
    SceneObject* element = pressed_.get();
    // Cleared before any hook runs, so a press is used once: in press, release, release, the
    // second release finds nothing.
    pressed_.reset();
    if (!element) return;
    tell(*element, &Component::onPointerUp, "onPointerUp");
    // The hooks just told may have destroyed or hidden the element; then there is no click.
    if (!element->isAlive() || !element->activeInHierarchy()) return;
    Button* button = element->getComponent<Button>();
    // The target is looked up again at the release point: sliding from a button's label to its
    // edge still clicks, sliding off it does not.
    if (button && button->isActiveAndEnabled() && button->interactable && pressTarget(pointer_) == element) {
        ComponentFault::guard(*button, "a click", [button] { button->click(); });
        for (const auto& [id, listener] : clickListeners_)
            listener(*button);
    }
}

} // namespace engine
