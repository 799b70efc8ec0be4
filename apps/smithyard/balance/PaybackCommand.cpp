#include "apps/smithyard/balance/PaybackCommand.h"

#include "apps/smithyard/balance/ChildRun.h"
#include "apps/smithyard/balance/RunPool.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/session/SessionOptions.h"
#include "apps/smithyard/session/ShopSession.h"
#include "apps/smithyard/session/StopSignals.h"
#include "apps/smithyard/shop/ShopOffers.h"
#include "engine/assembly/Scene.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace smithyard {

namespace {
constexpr const char* kWho = "smithyard payback";
constexpr double kLookSeconds = 0.5; // long enough for the shop to set itself up from the save

// The save as the game last committed it: the file, and the log or journal beside it that a running or
// killed game leaves (the file alone may lack its last purchases). Each copy is checked as a save is.
void copySave(const fs::path& from, const fs::path& to, std::error_code& ec) {
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path source = from.string() + suffix;
        if (*suffix != '\0' && !fs::exists(source)) continue;
        fs::copy_file(source, to.string() + suffix, ec);
        if (ec) return;
    }
}

// A folder of its own under the temporary directory, removed when done.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "smithyard-payback-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};
} // namespace

int PaybackCommand::offersIn(const PaybackOptions& o, const fs::path& saveCopy,
                             std::vector<PaybackOffer>& offers, double& coins, std::ostream& err) {
    SessionOptions look;
    look.scene = o.scene;
    look.save = saveCopy;
    look.overrides = o.overrides;
    look.shown = false;
    auto opened = ShopSession::open(look, kWho, err);
    if (const int* code = std::get_if<int>(&opened)) return *code;
    engine::Scene& scene = std::get<std::unique_ptr<ShopSession>>(opened)->scene();
    const float dt = static_cast<float>(1.0 / o.frameRate);
    while (scene.time() < kLookSeconds)
        scene.step(dt);
    for (const ShopOffers::Offer& offer : ShopOffers::all(scene))
        offers.push_back({offer.what, offer.price});
    coins = ShopOffers::balance();
    return kExitOk;
}

// The save to start from: a copy of the one given, or one made by the greedy player from a fresh shop.
int PaybackCommand::startingSave(const PaybackOptions& o, const fs::path& base, std::ostream& err) {
    std::error_code ec;
    if (!o.minutesIn) {
        copySave(o.save, base, ec);
        if (ec) err << kWho << ": the save cannot be copied to a work folder: " << ec.message() << "\n";
        return ec ? kExitReport : kExitOk;
    }
    RunOptions greedy;
    greedy.scene = o.scene;
    greedy.save = base;
    greedy.minutes = *o.minutesIn;
    greedy.persona = PersonaKind::Greedy;
    greedy.seed = o.firstSeed;
    greedy.frameRate = o.frameRate;
    greedy.overrides = o.overrides;
    greedy.quiet = true;
    const RunPool::Job job = ChildRun::job(greedy, o.program, base.parent_path() / "made.log");
    const int code = RunPool::run({job}, 1, nullptr).front();
    if (code != kExitOk)
        err << kWho << ": the greedy play to minute " << *o.minutesIn << " ended with exit " << code << ": "
            << ChildRun::lastLine(job.output) << "\n";
    return code;
}

// Numbers that no run could play (NaN minutes, no seeds) are refused before anything starts, whoever set
// them, rather than by the first run from the save.
std::optional<std::string> PaybackCommand::mistake(const PaybackOptions& o) {
    if (!o.minutesIn)
        if (const auto wrong = SessionOptions::saveMistake(o.save)) return "--save " + *wrong;
    if (o.minutesIn && !(std::isfinite(*o.minutesIn) && *o.minutesIn > 0 && *o.minutesIn <= 1e6))
        return "--minutes-in must be a number of minutes above 0 and at most one million";
    if (!(std::isfinite(o.minutes) && o.minutes > 0 && o.minutes <= 1e6))
        return "--minutes must be a number of minutes above 0 and at most one million";
    if (!(std::isfinite(o.frameRate) && o.frameRate >= 1 && o.frameRate <= 1000))
        return "--frame-rate must be a number of frames per second from 1 to 1000";
    if (o.seeds < 1 || o.seeds > 1000) return "--seeds must be from 1 to 1000";
    if (o.jobs < 0) return "--jobs must be 0 or more";
    return std::nullopt;
}

int PaybackCommand::run(const PaybackOptions& o, std::ostream& out, std::ostream& err) {
    if (const auto wrong = mistake(o)) {
        err << kWho << ": " << *wrong << "\n";
        return kExitUsage;
    }
    if (!o.minutesIn && !fs::is_regular_file(o.save)) {
        err << kWho << ": no save at \"" << o.save.string() << "\"\n";
        return kExitSave;
    }
    WorkFolder work;
    if (work.path().empty()) {
        err << kWho << ": no work folder can be made under " << fs::temp_directory_path().string() << "\n";
        return kExitReport;
    }
    std::error_code ec;
    const fs::path base = work.path() / "save.sqlite", look = work.path() / "look.sqlite";
    if (const int code = startingSave(o, base, err); code != kExitOk) return code;
    copySave(base, look, ec);
    if (ec) {
        err << kWho << ": the save cannot be copied to a work folder: " << ec.message() << "\n";
        return kExitReport;
    }
    std::vector<PaybackOffer> offers;
    double coins = 0;
    if (const int code = offersIn(o, look, offers, coins, err); code != kExitOk) return code;

    PaybackSetup setup;
    setup.run.scene = o.scene;
    setup.run.save = base;
    setup.run.minutes = o.minutes;
    setup.run.frameRate = o.frameRate;
    setup.run.overrides = o.overrides;
    setup.seeds = o.seeds;
    setup.firstSeed = o.firstSeed;
    setup.jobs = o.jobs;
    setup.program = o.program;
    setup.work = work.path() / "runs";
    try {
        out << PaybackEstimate::table(PaybackEstimate::estimate(setup, offers, coins), o.minutes, o.seeds)
            << std::flush;
    } catch (const std::exception& e) {
        // Stopped by a signal, the runs ended with it: the payback ends as a stopped program does.
        if (const int signal = StopSignals().received()) {
            err << kWho << ": stopped by a signal\n";
            return StopSignals::exitCode(signal);
        }
        err << kWho << ": " << e.what() << "\n";
        return kExitReport;
    }
    return kExitOk;
}

} // namespace smithyard
