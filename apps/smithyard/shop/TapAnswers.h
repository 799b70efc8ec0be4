#pragma once
// TapAnswers: every tap gets an answer. A press on an offer, upgrade or forge level the balance does not
// cover (its button greyed) shakes the button and says "Need N more"; a tap on an expansion the balance
// does not cover says the same over it; a tap on a forge at its top level says "Max"; a customer paying
// (for a sword or a potion) shows "+N" over its head. The shake moves the pressed element for a moment, so it
// runs after each step of the game wherever the window's taps are played; what is said is kept for the window
// to draw.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace smithyard {

struct TapAnswer {
    enum class Kind { Refused, Paid };
    Kind kind = Kind::Refused;
    std::string text;                      // "Need 10 more", "Max", "+12"
    engine::Vec2 at{0.0f};                 // logical screen point it starts from
    engine::Ref<engine::SceneObject> over; // a world object it floats above while it lives, if any
    double time = 0;                       // scene time it was said
};

class TapAnswers {
public:
    static constexpr double kShakeSeconds = 0.35;

    explicit TapAnswers(engine::Scene& scene);
    ~TapAnswers();
    TapAnswers(const TapAnswers&) = delete;
    TapAnswers& operator=(const TapAnswers&) = delete;

    // After a step: first what this step's press met (before anything moves the interface), then, once the
    // panels have laid themselves out, the shakes and the payments.
    void answerTaps();
    void animate();
    // What was said since the last call.
    std::vector<TapAnswer> take();

    static std::string needMore(double price, double balance); // "Need 1,250 more"

private:
    struct Shake {
        engine::Ref<engine::SceneObject> object; // a user-interface element, or a price tag in the world
        engine::Vec3 rest{0.0f};
        double start = 0;
    };
    void answerPress();
    void answerWorldTap(engine::SceneObject& tapped);
    std::optional<std::string> refusal(const engine::SceneObject& button) const;
    void say(TapAnswer::Kind kind, std::string text, engine::Vec2 at, engine::SceneObject* over);
    void shake(engine::SceneObject& object);
    void moveShakes();
    void noticePayments();
    double balance() const;

    engine::Scene& scene_;
    int tapListener_ = 0;
    std::vector<TapAnswer> said_;
    std::vector<Shake> shakes_;
    std::vector<engine::Ref<engine::SceneObject>> walkedIn_; // customers seen walking away from their start
    std::vector<engine::Ref<engine::SceneObject>> leaving_;  // ... and since turned back: they have paid
    std::optional<double> lastBalance_;
};

} // namespace smithyard
