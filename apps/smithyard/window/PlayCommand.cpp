#include "apps/smithyard/window/PlayCommand.h"

#include "apps/smithyard/report/ProgressDisplay.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/session/FrameFault.h"
#include "apps/smithyard/session/ShopSession.h"
#include "apps/smithyard/session/StopSignals.h"
#include "apps/smithyard/shop/ShopManners.h"
#include "apps/smithyard/window/ShopFront.h"
#include "apps/smithyard/window/ShopGuide.h"
#include "engine/input/InputScript.h"
#include "engine/store/StoreError.h"
#include "front/FrontError.h"
#include "front/render/GameRenderer.h"
#include "front/window/DisplayLoss.h"
#include "front/window/FixedStepClock.h"
#include "front/window/GameWindow.h"
#include "front/window/InputRecorder.h"
#include "front/window/PlayLoop.h"
#include "front/window/Screenshot.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace smithyard {

namespace {
constexpr const char* kCommand = "smithyard play";

// The window, its context and the renderer (with its font), made before anything touches the save.
struct Front {
    // Members are built in this order and destroyed in reverse, so the renderer is made once the
    // window exists and is gone before the window is.
    front::GameWindow window;
    front::GameRenderer renderer;
    explicit Front(const front::WindowOptions& options) : window(options) {}
};

front::WindowOptions windowOptions(const PlayOptions& o) {
    front::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.fullscreen = o.fullscreen;
    w.vsync = o.frames == 0; // a scripted session runs as fast as it can
    return w;
}

// The input file to push into the window, read before anything else: one that does not read is a usage
// error that touches nothing.
int readScript(const PlayOptions& options, std::optional<engine::InputScript>& script, std::ostream& err) {
    if (!options.input) return kExitOk;
    try {
        script = engine::InputScript::load(*options.input);
    } catch (const engine::InputScriptError& e) {
        err << kCommand << ": " << e.what() << "\n";
        return kExitUsage;
    }
    return kExitOk;
}

int openRecording(const PlayOptions& options, std::optional<front::InputRecorder>& recorder,
                  std::ostream& err) {
    if (!options.record) return kExitOk;
    try {
        recorder.emplace(*options.record);
    } catch (const engine::InputScriptError& e) {
        err << kCommand << ": " << e.what() << "\n";
        return kExitReport;
    }
    return kExitOk;
}

// The steps of the loop that belong to the game: the session after each step, a fault ending the session,
// the signals, the recording of the pointer.
front::LoopOptions loopOptionsOf(const PlayOptions& options, ShopSession& session, ShopManners& manners,
                                 const StopSignals& signals, std::optional<FrameFault>& fault,
                                 std::optional<front::InputRecorder>& recorder,
                                 const engine::InputScript* script) {
    front::LoopOptions loop;
    loop.frames = options.frames;
    loop.screenshot = options.screenshot;
    loop.script = script;
    loop.afterStep = [&session, &manners] {
        session.afterFrame();
        manners.afterStep(); // panels, tap answers, markers, crates: a replay of the recording does the same
    };
    loop.shouldStop = [&signals] { return signals.received() != 0; };
    loop.runStep = [&fault](const std::function<void()>& step) {
        fault = FrameFault::during(step);
        return !fault;
    };
    if (recorder)
        loop.onPointer = [&recorder](long long step, const front::PointerAction& action) {
            recorder->record(step, action);
        };
    return loop;
}

// The recording's last line: how many steps were played.
int finishRecording(std::optional<front::InputRecorder>& recorder, const engine::Scene& scene,
                    std::ostream& err) {
    if (!recorder) return kExitOk;
    try {
        recorder->finish(static_cast<long long>(scene.frameCount()));
    } catch (const engine::InputScriptError& e) {
        err << kCommand << ": " << e.what() << "\n";
        return kExitReport;
    }
    return kExitOk;
}

} // namespace

int PlayCommand::run(const PlayOptions& options, std::ostream& out, std::ostream& err,
                     const std::function<void(front::PlayLoop&)>& setUp) {
    std::optional<engine::InputScript> script;
    if (const int code = readScript(options, script, err); code != kExitOk) return code;

    std::unique_ptr<Front> front;
    try {
        front = std::make_unique<Front>(windowOptions(options));
    } catch (const front::FrontError& e) {
        err << kCommand << ": " << e.what() << " (the save was not touched)\n";
        return kExitWindow;
    }

    auto opened = ShopSession::open(options, kCommand, err);
    if (const int* code = std::get_if<int>(&opened)) return *code;
    ShopSession& session = *std::get<std::unique_ptr<ShopSession>>(opened);
    session.watchPurchases(); // a person says nothing of what they bought
    // The display going away ends the process from inside the display library: the game is saved first.
    front::DisplayLoss::whenLost([&session, &err] {
        std::string saved = "progress saved";
        try {
            session.saveAtOnce();
        } catch (const engine::StoreError& e) {
            saved = std::string(e.what()) + " (the file holds the last complete save)";
        }
        err << kCommand << ": the display went away (the X connection was lost); " << saved << "\n";
        err.flush();
        std::_Exit(kExitWindow);
    });

    std::optional<front::InputRecorder> recorder;
    if (const int code = openRecording(options, recorder, err); code != kExitOk) return code;

    StopSignals signals;
    std::optional<FrameFault> fault;
    ShopManners manners(session.scene());
    front::PlayLoop loop(
        front->window, front->renderer, session.scene(),
        loopOptionsOf(options, session, manners, signals, fault, recorder, script ? &*script : nullptr), err);
    ShopFront shopFront(session.scene(), err); // F1 overlay, sound and M
    shopFront.addTo(loop);
    ShopGuide guide(manners, shopFront.sound());
    loop.addLayer(guide);
    if (setUp) setUp(loop);

    SessionEnd end;
    try {
        loop.run();
    } catch (const front::ScreenshotError& e) {
        err << kCommand << ": " << e.what() << "\n";
        end.code = kExitReport;
    }
    if (const int recorded = finishRecording(recorder, session.scene(), err); end.code == kExitOk)
        end.code = recorded;
    end.persona = options.input ? "input: " + options.input->string() : "player";
    end.minutes = session.scene().time() / 60.0;
    end.frameRate = 1.0 / front::FixedStepClock::kStep;
    end.stopSignal = signals.received();
    end.fault = fault;
    RunRecord record;
    const int code = session.finish(end, record, err);
    ProgressDisplay(out, true, record.summary.simulatedSeconds).finish(record);
    return code;
}

} // namespace smithyard
