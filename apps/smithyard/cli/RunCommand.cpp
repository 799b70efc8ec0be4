#include "apps/smithyard/cli/RunCommand.h"

#include "apps/smithyard/players/OnePurchasePersona.h"
#include "apps/smithyard/players/PaybackPersona.h"
#include "apps/smithyard/players/Persona.h"
#include "apps/smithyard/players/RandomPersona.h"
#include "apps/smithyard/players/ReplayPersona.h"
#include "apps/smithyard/report/ProgressDisplay.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/session/FrameFault.h"
#include "apps/smithyard/session/NearestNames.h"
#include "apps/smithyard/session/ShopSession.h"
#include "apps/smithyard/session/StopSignals.h"
#include "apps/smithyard/shop/ShopManners.h"
#include "apps/smithyard/shop/ShopOffers.h"
#include "engine/assembly/Scene.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>

namespace smithyard {

namespace {

constexpr const char* kCommand = "smithyard run";

// The player the options name. A recording to replay is read before the shop is opened: one that does not
// read leaves no save behind.
std::unique_ptr<Persona> playerOf(const RunOptions& options) {
    if (options.replay) return std::make_unique<ReplayPersona>(engine::InputScript::load(*options.replay));
    if (options.buy) return std::make_unique<OnePurchasePersona>(*options.buy);
    if (options.persona == PersonaKind::Payback) return std::make_unique<PaybackPersona>(options);
    if (options.persona == PersonaKind::Random) return std::make_unique<RandomPersona>(options.seed);
    return Persona::make(options.persona);
}

std::string playerName(const RunOptions& options) {
    if (options.replay) return "replay";
    return options.buy ? "one purchase: " + *options.buy : personaName(options.persona);
}

struct Played {
    int stopSignal = 0;
    std::optional<FrameFault> fault;
};

// Plays `frames` frames, or until a signal or a fault of the game, showing the progress as it goes.
Played playFrames(ShopSession& session, Persona& persona, const RunOptions& options, long long frames,
                  ProgressDisplay& progress, const StopSignals& signals, ShopManners* manners) {
    engine::Scene& scene = session.scene();
    const float dt = static_cast<float>(1.0 / options.frameRate);
    // Made once: a step wrapped anew every frame would cost an allocation a frame.
    const std::function<void()> playOneFrame = [&] {
        persona.act(scene);
        scene.step(dt);
        if (manners) manners->afterStep();
        session.afterFrame();
    };
    Played played;
    for (long long frame = 0; frame < frames; ++frame) {
        if ((played.stopSignal = signals.received()) != 0) break;
        played.fault = FrameFault::during(playOneFrame);
        if (played.fault) break;
        if (progress.due(scene.time())) progress.show(session.observer().current(), session.wallSeconds());
        if (options.speed > 0)
            std::this_thread::sleep_until(session.wallStart() +
                                          std::chrono::duration<double>(scene.time() / options.speed));
    }
    return played;
}

} // namespace

int RunCommand::run(const RunOptions& options, std::ostream& out, std::ostream& err) {
    StopSignals signals; // from the start: a signal while the shop loads stops the run at its first frame
    std::unique_ptr<Persona> persona;
    try {
        persona = playerOf(options);
    } catch (const engine::InputScriptError& e) {
        err << kCommand << ": " << e.what() << "\n";
        return kExitUsage;
    }
    SessionOptions headless = options;
    headless.shown = false; // nothing draws a run, and its report holds the game's own figures
    auto opened = ShopSession::open(headless, kCommand, err);
    if (const int* code = std::get_if<int>(&opened)) return *code;
    ShopSession& session = *std::get<std::unique_ptr<ShopSession>>(opened);
    // "nothing" is the what-if player with no purchase: the baseline a payback estimate compares with.
    if (options.buy && *options.buy != "nothing") {
        const auto names = ShopOffers::everyName(session.scene());
        if (std::find(names.begin(), names.end(), *options.buy) == names.end()) {
            err << kCommand << ": --buy \"" << *options.buy << "\": the shop sells nothing by that name"
                << NearestNames::to(*options.buy, names) << "\n";
            return kExitUsage;
        }
    }
    session.checkpointOnWallClock();

    const auto* replay = dynamic_cast<const ReplayPersona*>(persona.get());
    // Only a replay needs the shop's state to say what was bought: every other player tells it itself.
    if (replay) session.watchPurchases();
    const auto frames =
        replay ? replay->steps() : static_cast<long long>(options.minutes * 60.0 * options.frameRate + 0.5);
    ProgressDisplay progress(out, options.quiet, static_cast<double>(frames) / options.frameRate);
    // A window's taps met its panels and markers where ShopManners put them: a replay puts them there too.
    std::optional<ShopManners> manners;
    if (replay) manners.emplace(session.scene());
    const Played played =
        playFrames(session, *persona, options, frames, progress, signals, manners ? &*manners : nullptr);

    SessionEnd end;
    end.persona = playerName(options);
    end.minutes = replay ? static_cast<double>(frames) / options.frameRate / 60.0 : options.minutes;
    end.frameRate = options.frameRate;
    end.stopSignal = played.stopSignal;
    end.fault = played.fault;
    end.failOnStall = options.failOnStall;
    end.purchases = persona->purchases();
    end.playerEvents = persona->events();
    RunRecord record;
    const int code = session.finish(end, record, err);
    progress.finish(record);
    return code;
}

} // namespace smithyard
