#include "apps/smithyard/balance/PaybackCommand.h"

#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/session/SessionOptions.h"
#include "apps/smithyard/session/ShopSession.h"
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
                             std::vector<PaybackOffer>& offers, std::ostream& err) {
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
    for (const ShopOffers::Offer& offer : ShopOffers::affordable(scene))
        offers.push_back({offer.what, offer.price});
    return kExitOk;
}

// Numbers that no run could play (NaN minutes, no seeds) are refused before anything starts, whoever set
// them, rather than by the first run from the save.
std::optional<std::string> PaybackCommand::mistake(const PaybackOptions& o) {
    if (const auto wrong = SessionOptions::saveMistake(o.save)) return "--save " + *wrong;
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
    if (!fs::is_regular_file(o.save)) {
        err << kWho << ": no save at \"" << o.save.string() << "\"\n";
        return kExitSave;
    }
    WorkFolder work;
    std::error_code ec;
    const fs::path base = work.path() / "save.sqlite", look = work.path() / "look.sqlite";
    copySave(o.save, base, ec);
    if (!ec) copySave(o.save, look, ec);
    if (work.path().empty() || ec) {
        err << kWho << ": the save cannot be copied to a work folder" << (ec ? ": " + ec.message() : "")
            << "\n";
        return kExitReport;
    }
    std::vector<PaybackOffer> offers;
    if (const int code = offersIn(o, look, offers, err); code != kExitOk) return code;

    PaybackSetup setup;
    setup.run.scene = o.scene;
    setup.run.save = base;
    setup.run.minutes = o.minutes;
    setup.run.frameRate = o.frameRate;
    setup.run.overrides = o.overrides;
    setup.seeds = o.seeds;
    setup.jobs = o.jobs;
    setup.program = o.program;
    setup.work = work.path() / "runs";
    try {
        out << PaybackEstimate::table(PaybackEstimate::estimate(setup, offers), o.minutes, o.seeds)
            << std::flush;
    } catch (const std::exception& e) {
        err << kWho << ": " << e.what() << "\n";
        return kExitReport;
    }
    return kExitOk;
}

} // namespace smithyard
