#include "apps/smithyard/window/PlayCommand.h"

#include "apps/smithyard/report/ProgressDisplay.h"
#include "apps/smithyard/report/PurchaseWatcher.h"
#include "apps/smithyard/report/ReportWriter.h"
#include "apps/smithyard/report/RunObserver.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/session/FrameFault.h"
#include "apps/smithyard/session/ShopLoader.h"
#include "apps/smithyard/session/StopSignals.h"
#include "apps/smithyard/window/ShopFront.h"
#include "engine/store/StoreError.h"
#include "engine/util/Log.h"
#include "front/FrontError.h"
#include "front/render/GameRenderer.h"
#include "front/window/GameWindow.h"
#include "front/window/InputRecorder.h"
#include "front/window/InputScript.h"
#include "front/window/PlayLoop.h"
#include "front/window/Screenshot.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace smithyard {

namespace {
constexpr const char* kCommand = "smithyard play";

// The window, its context and the renderer (with its font), made before anything touches the save.
struct Front {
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
} // namespace

int PlayCommand::run(const PlayOptions& options, std::ostream& out, std::ostream& err,
                     const std::function<void(front::PlayLoop&)>& setUp) {
    std::optional<front::InputScript> script;
    if (options.input) {
        try {
            script = front::InputScript::load(*options.input);
        } catch (const front::InputScriptError& e) {
            err << kCommand << ": " << e.what() << "\n";
            return kExitUsage;
        }
    }

    std::optional<ReportWriter> report;
    if (options.reportDir) {
        try {
            report.emplace(*options.reportDir);
            report->prepare();
        } catch (const std::exception& e) {
            err << kCommand << ": " << e.what() << "\n";
            return kExitReport;
        }
    }

    std::unique_ptr<Front> front;
    try {
        front = std::make_unique<Front>(windowOptions(options));
    } catch (const front::FrontError& e) {
        err << kCommand << ": " << e.what() << " (the save was not touched)\n";
        return kExitWindow;
    }

    engine::Log log;
    auto loaded = ShopLoader::load(options.scene, options.save, options.seed, log, err, kCommand);
    if (auto* code = std::get_if<int>(&loaded)) return *code;
    LoadedShop& shop = std::get<LoadedShop>(loaded);

    std::optional<front::InputRecorder> recorder;
    if (options.record) {
        try {
            recorder.emplace(*options.record);
        } catch (const front::InputScriptError& e) {
            err << kCommand << ": " << e.what() << "\n";
            return kExitReport;
        }
    }

    StopSignals signals;
    RunObserver observer(*shop.scene, report.has_value());
    PurchaseWatcher purchases(*shop.scene);
    front::LoopOptions loopOptions;
    loopOptions.frames = options.frames;
    loopOptions.screenshot = options.screenshot;
    loopOptions.script = script ? &*script : nullptr;
    loopOptions.afterStep = [&observer, &purchases, &shop] {
        shop.store->played(shop.scene->time());
        observer.afterFrame();
        purchases.afterFrame();
    };
    loopOptions.shouldStop = [&signals] { return signals.received() != 0; };
    std::optional<FrameFault> fault;
    loopOptions.runStep = [&fault](const std::function<void()>& step) {
        fault = FrameFault::during(step);
        return !fault;
    };
    if (recorder)
        loopOptions.onPointer = [&recorder](long long step, const front::PointerAction& action) {
            recorder->record(step, action);
        };
    front::PlayLoop loop(front->window, front->renderer, *shop.scene, std::move(loopOptions), err);
    ShopFront shopFront(*shop.scene, err); // F1 overlay, sound and M
    shopFront.addTo(loop);
    if (setUp) setUp(loop);

    const auto wallStart = std::chrono::steady_clock::now();
    int code = kExitOk;
    try {
        loop.run();
    } catch (const front::ScreenshotError& e) {
        err << kCommand << ": " << e.what() << "\n";
        code = kExitReport;
    }

    RunRecord record;
    record.summary.simulatedSeconds = shop.scene->time();
    record.summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    record.summary.seed = options.seed;
    // After a fault the game may not even answer what it holds: the report keeps what it could read.
    FrameFault::during([&] { observer.fill(record.summary); });
    record.timeline = observer.takeTimeline();
    record.timelineForgeLevels = observer.takeTimelineForgeLevels();
    record.purchases = purchases.purchases();
    record.forges = observer.forgeNames();
    record.events = observer.takeEvents();
    for (const Purchase& p : record.purchases)
        record.events.push_back({p.time, "purchase", p.what, p.price});
    std::stable_sort(record.events.begin(), record.events.end(),
                     [](const RunEvent& a, const RunEvent& b) { return a.time < b.time; });

    if (signals.received() != 0) code = StopSignals::exitCode(signals.received());
    if (fault) {
        // The save stays as the game last wrote it: whatever it left unflushed may be half of a step.
        err << kCommand << ": the game stopped on a fault: " << fault->message() << "\n";
        record.summary.fault = fault->message();
        code = kExitFault;
    } else {
        try {
            shop.store->close(); // what the game has not flushed yet (a forger level, a hire count) is kept
        } catch (const engine::StoreError& e) {
            err << kCommand << ": " << e.what() << " (the file holds the last complete save)\n";
            code = kExitSave; // lost progress matters more than how the session ended
        }
    }
    if (recorder) {
        try {
            recorder->finish(static_cast<long long>(shop.scene->frameCount()));
        } catch (const front::InputScriptError& e) {
            err << kCommand << ": " << e.what() << "\n";
            if (code == kExitOk) code = kExitReport;
        }
    }
    if (report) {
        try {
            report->write(record);
        } catch (const ReportError& e) {
            err << kCommand << ": " << e.what() << "\n";
            if (code == kExitOk) code = kExitReport;
        }
    }
    ProgressDisplay(out, true, record.summary.simulatedSeconds).finish(record);
    return code;
}

} // namespace smithyard
