#include "apps/smithyard/cli/RunCommand.h"

#include "apps/smithyard/players/OnePurchasePersona.h"
#include "apps/smithyard/players/PaybackPersona.h"
#include "apps/smithyard/players/Persona.h"
#include "apps/smithyard/players/ReplayPersona.h"
#include "apps/smithyard/report/ProgressDisplay.h"
#include "apps/smithyard/report/PurchaseWatcher.h"
#include "apps/smithyard/report/ReportWriter.h"
#include "apps/smithyard/report/RunObserver.h"
#include "apps/smithyard/session/ContentHash.h"
#include "apps/smithyard/session/ContentOverrides.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/session/FrameFault.h"
#include "apps/smithyard/session/SpendKillSwitch.h"
#include "apps/smithyard/session/StopSignals.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/GuardedStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"
#include "engine/util/FileLogSink.h"
#include "engine/util/Log.h"
#include "game/GameTypes.h"
#include "game/frame/PrefKeys.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>

namespace smithyard {

namespace {

RunInputs inputsOf(const RunOptions& o, const std::string& contentHash, bool continued) {
    RunInputs in;
    in.persona = o.buy ? "one purchase: " + *o.buy : personaName(o.persona);
    in.seed = o.seed;
    in.minutes = o.minutes;
    in.frameRate = o.frameRate;
    for (const Override& override : o.overrides)
        in.overrides.push_back(override.text);
    in.scene = o.scene.string();
    in.contentHash = contentHash;
    in.save = o.save.string();
    in.continued = continued;
    return in;
}

// The observer's events and the player's, in time order (the observer's first within a frame).
std::vector<RunEvent> eventsOf(std::vector<RunEvent> all, const std::vector<Purchase>& purchases,
                               const Persona& persona) {
    for (const Purchase& p : purchases)
        all.push_back({p.time, "purchase", p.what, p.price});
    all.insert(all.end(), persona.events().begin(), persona.events().end());
    std::stable_sort(all.begin(), all.end(),
                     [](const RunEvent& a, const RunEvent& b) { return a.time < b.time; });
    return all;
}

using Clock = std::chrono::steady_clock;

double wallSeconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

} // namespace

int RunCommand::run(const RunOptions& options, std::ostream& out, std::ostream& err) {
    StopSignals signals;
    // A recording to replay is read first: one that does not read leaves no save behind.
    std::unique_ptr<Persona> persona;
    try {
        if (options.replay)
            persona = std::make_unique<ReplayPersona>(front::InputScript::load(*options.replay));
        else if (options.buy)
            persona = std::make_unique<OnePurchasePersona>(*options.buy);
        else if (options.persona == PersonaKind::Payback)
            persona = std::make_unique<PaybackPersona>(options);
        else
            persona = Persona::make(options.persona);
    } catch (const front::InputScriptError& e) {
        err << "smithyard run: " << e.what() << "\n";
        return kExitUsage;
    }
    const auto* replay = dynamic_cast<const ReplayPersona*>(persona.get());
    const auto frames =
        replay ? replay->steps() : static_cast<long long>(options.minutes * 60.0 * options.frameRate + 0.5);

    std::optional<ReportWriter> report;
    engine::Log log;
    try {
        if (options.reportDir) {
            report.emplace(*options.reportDir, options.briefReport);
            report->prepare();
        }
        if (options.logFile) log.attach(std::make_shared<engine::FileLogSink>(*options.logFile));
    } catch (const std::exception& e) {
        err << "smithyard run: " << e.what() << "\n";
        return kExitReport;
    }

    // The shop and its overrides are read before the save is opened: a mistake leaves no save behind.
    const auto registry = game::gameRegistry();
    ContentOverrides overrides(registry, options.overrides);
    nlohmann::json content;
    std::string contentHash;
    try {
        content = engine::ContentLoader::readJsonFile(options.scene);
        contentHash = ContentHash::of(content);
        overrides.apply(content);
    } catch (const engine::ContentError& e) {
        err << "smithyard run: the shop does not load: " << e.what() << "\n";
        return kExitContent;
    } catch (const OverrideError& e) {
        err << "smithyard run: " << e.what() << "\n";
        return kExitUsage;
    }

    std::unique_ptr<engine::SqliteStore> file;
    try {
        file = std::make_unique<engine::SqliteStore>(options.save);
    } catch (const engine::StoreError& e) {
        err << "smithyard run: " << e.what() << " (the file was left as it is)\n";
        return kExitSave;
    }
    engine::GuardedStore store(*file, [&err](const engine::StoreError& e) {
        err << "smithyard run: warning: " << e.what()
            << "; playing on, the progress is kept and saved at the next chance\n";
    });
    const bool continued = file->hasKey(game::PrefKeys::cash()); // a fresh save has no balance yet

    std::unique_ptr<engine::Scene> scene;
    engine::SceneSettings settings;
    settings.seed = options.seed;
    std::unique_ptr<SpendKillSwitch> killSwitch;
    settings.store = &SpendKillSwitch::wrapIfAsked(store, killSwitch);
    settings.log = &log;
    settings.startEpochSeconds = options.clockStart; // simulated: the same seed writes the same log
    settings.navMeshCacheFolder = defaultCacheFolder();
    settings.shown = false; // nothing draws a headless run, and its report holds the game's own figures
    try {
        scene = engine::ContentLoader(registry).loadScene(content, settings);
    } catch (const engine::ContentError& e) {
        if (auto mistake = overrides.explain(e)) {
            err << "smithyard run: " << *mistake << "\n";
            return kExitUsage;
        }
        err << "smithyard run: the shop does not load: " << options.scene.string()
            << (e.place().empty() ? "" : ": " + e.place()) << ": " << e.problem() << "\n";
        return kExitContent;
    }

    RunObserver observer(*scene, report.has_value());
    // Only a replay needs the shop's state to say what was bought: every other player tells it itself.
    std::optional<PurchaseWatcher> purchases;
    if (replay) purchases.emplace(*scene);
    ProgressDisplay progress(out, options.quiet, static_cast<double>(frames) / options.frameRate);

    const float dt = static_cast<float>(1.0 / options.frameRate);
    const auto wallStart = Clock::now();
    int stopSignal = 0;
    std::optional<FrameFault> fault;
    // The file is kept ten seconds behind the game on the clock of whoever copies it: played faster than
    // real time, ten simulated seconds pass in a few milliseconds, and a checkpoint so often would spend
    // most of the run waiting for the disk.
    // The wall clock is read once a simulated second: that is close enough for a ten-second pace, and
    // reading it sixty times a simulated second costs a visible share of the run.
    double wallRead = 0, nextWallRead = 0;
    auto checkpointClock = [&] {
        if (scene->time() >= nextWallRead) {
            wallRead = wallSeconds(wallStart);
            nextWallRead = scene->time() + 1.0;
        }
        return std::min(scene->time(), wallRead);
    };
    // Made once: a step wrapped anew every frame would cost an allocation a frame.
    const std::function<void()> playOneFrame = [&] {
        persona->act(*scene);
        scene->step(dt);
        store.played(checkpointClock());
        observer.afterFrame();
        if (purchases) purchases->afterFrame();
    };
    for (long long frame = 0; frame < frames && !fault; ++frame) {
        if ((stopSignal = signals.received()) != 0) break;
        fault = FrameFault::during(playOneFrame);
        if (fault) break;
        if (progress.due(scene->time())) progress.show(observer.current(), wallSeconds(wallStart));
        if (options.speed > 0) {
            const auto due = wallStart + std::chrono::duration<double>(scene->time() / options.speed);
            std::this_thread::sleep_until(due);
        }
    }

    RunRecord record;
    record.summary.inputs = inputsOf(options, contentHash, continued);
    record.summary.simulatedSeconds = scene->time();
    record.summary.wallSeconds = wallSeconds(wallStart);
    record.summary.seed = options.seed;
    record.summary.interrupted = stopSignal != 0;
    // After a fault the game may not even answer what it holds: the report keeps what it could read.
    FrameFault::during([&] { observer.fill(record.summary); });
    record.forges = observer.forgeNames();
    record.timeline = observer.takeTimeline();
    record.timelineForgeLevels = observer.takeTimelineForgeLevels();
    // A replay has no player of its own to say what it bought; the shop's state says it.
    record.purchases = purchases ? purchases->purchases() : persona->purchases();
    record.events = eventsOf(observer.takeEvents(), record.purchases, *persona);

    int code = stopSignal != 0 ? StopSignals::exitCode(stopSignal) : kExitOk;
    if (code == kExitOk && options.failOnStall && record.summary.stall) code = kExitStalled;
    if (fault) {
        // The save stays as the game last wrote it: whatever it left unflushed may be half of a step.
        err << "smithyard run: the game stopped on a fault: " << fault->message() << "\n";
        record.summary.fault = fault->message();
        code = kExitFault;
    } else {
        try {
            store.close(); // what the game has not flushed yet (a forger level, a hire count) is kept too
        } catch (const engine::StoreError& e) {
            err << "smithyard run: " << e.what() << " (the file holds the last complete save)\n";
            code = kExitSave; // lost progress matters more than how the run ended
        }
    }
    if (report) {
        try {
            report->write(record);
        } catch (const ReportError& e) {
            err << "smithyard run: " << e.what() << "\n";
            if (code == kExitOk) code = kExitReport;
        }
    }
    progress.finish(record);
    return code;
}

} // namespace smithyard
