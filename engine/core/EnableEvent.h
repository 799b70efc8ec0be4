#pragma once
// EnableEvent: a scene event raised each time its object becomes active in the hierarchy, so content can
// make something happen when an object is revealed (shown by a purchase, say).
#include "engine/core/Reflect.h"

namespace engine {

class EnableEvent : public Component {
    ENGINE_COMPONENT(EnableEvent)
public:
    SceneEvent onEnabled;
    void onEnable() override { onEnabled.invoke(); }
    static void reflect(Reflect<EnableEvent>& r) { r.field("onEnabled", &EnableEvent::onEnabled); }
};

} // namespace engine
