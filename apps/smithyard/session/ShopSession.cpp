#include "apps/smithyard/session/ShopSession.h"

#include "apps/smithyard/session/ContentHash.h"
#include "apps/smithyard/session/ContentLocator.h"
#include "apps/smithyard/session/ContentOverrides.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/session/SpendKillSwitch.h"
#include "apps/smithyard/session/StopSignals.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/store/GuardedStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"
#include "engine/util/FileLogSink.h"
#include "game/GameTypes.h"
#include "game/frame/PrefKeys.h"

#include <algorithm>
#include <ostream>

namespace smithyard {

namespace {

const engine::ComponentRegistry& registry() {
    static const engine::ComponentRegistry types = game::gameRegistry();
    return types;
}

// The content's own mistake, or the override's when the failure lies inside an overridden value.
int contentFailure(const engine::ContentError& e, const ContentOverrides& overrides,
                   const std::filesystem::path& scene, const std::string& command, std::ostream& err) {
    if (auto mistake = overrides.explain(e)) {
        err << command << ": " << *mistake << "\n";
        return kExitUsage;
    }
    err << command << ": the shop does not load: " << scene.string()
        << (e.place().empty() ? "" : ": " + e.place()) << ": " << e.problem() << "\n";
    return kExitContent;
}

// The observer's events, the purchases and the player's, in time order (the observer's first within a
// frame, then the purchases).
std::vector<RunEvent> eventsOf(std::vector<RunEvent> all, const std::vector<Purchase>& purchases,
                               const std::vector<RunEvent>& playerEvents) {
    for (const Purchase& p : purchases)
        all.push_back({p.time, "purchase", p.what, p.price});
    all.insert(all.end(), playerEvents.begin(), playerEvents.end());
    std::stable_sort(all.begin(), all.end(),
                     [](const RunEvent& a, const RunEvent& b) { return a.time < b.time; });
    return all;
}

} // namespace

ShopSession::ShopSession(const SessionOptions& options, std::string command)
    : options_(options), command_(std::move(command)) {}

ShopSession::~ShopSession() = default;

std::variant<std::unique_ptr<ShopSession>, int>
ShopSession::open(const SessionOptions& options, const std::string& command, std::ostream& err) {
    if (const auto mistake = options.mistake()) {
        err << command << ": " << *mistake << "\n";
        return kExitUsage;
    }
    std::unique_ptr<ShopSession> session(new ShopSession(options, command));
    nlohmann::json content;
    ContentOverrides overrides(registry(), options.overrides);
    if (const int code = session->openOutputs(err); code != kExitOk) return code;
    if (const int code = session->openContent(content, overrides, err); code != kExitOk) return code;
    if (const int code = session->openSave(err); code != kExitOk) return code;
    engine::KeyValueStore& store = SpendKillSwitch::wrapIfAsked(*session->store_, session->killSwitch_);
    if (const int code = session->loadScene(content, store, overrides, err); code != kExitOk) return code;
    return session;
}

std::unique_ptr<ShopSession> ShopSession::openOn(const nlohmann::json& content, engine::KeyValueStore& store,
                                                 const SessionOptions& options) {
    std::unique_ptr<ShopSession> session(new ShopSession(options, "shop"));
    nlohmann::json changed = content;
    ContentOverrides(registry(), options.overrides).apply(changed);
    session->contentHash_ = ContentHash::of(content);
    session->continued_ = store.hasKey(game::PrefKeys::cash());
    engine::SceneSettings settings;
    settings.seed = options.seed;
    settings.store = &store;
    settings.log = &session->log_;
    settings.startEpochSeconds = options.clockStart;
    settings.navMeshCacheFolder = defaultCacheFolder();
    settings.shown = options.shown;
    session->scene_ = engine::ContentLoader(registry()).loadScene(changed, settings);
    session->wallStart_ = Clock::now();
    return session;
}

// The report folder and the log file, before anything is read: one that cannot be written ends the
// session before it touches the save.
int ShopSession::openOutputs(std::ostream& err) {
    try {
        if (options_.reportDir) {
            report_.emplace(*options_.reportDir, options_.briefReport);
            report_->prepare();
        }
        if (options_.logFile) log_.attach(std::make_shared<engine::FileLogSink>(*options_.logFile));
    } catch (const std::exception& e) {
        err << command_ << ": " << e.what() << "\n";
        return kExitReport;
    }
    return kExitOk;
}

// The shop and its overrides are read before the save is opened: a mistake leaves no save behind.
int ShopSession::openContent(nlohmann::json& content, ContentOverrides& overrides, std::ostream& err) {
    if (options_.scene.empty()) { // no --scene, and no shop installed beside the program (ContentLocator)
        err << ContentLocator::notFoundMessage(command_, ContentLocator::ofThisProgram());
        return kExitContent;
    }
    try {
        content = engine::ContentLoader::readJsonFile(options_.scene);
        contentHash_ = ContentHash::of(content);
        overrides.apply(content);
    } catch (const engine::ContentError& e) {
        err << command_ << ": the shop does not load: " << e.what() << "\n";
        return kExitContent;
    } catch (const OverrideError& e) {
        err << command_ << ": " << e.what() << "\n";
        return kExitUsage;
    }
    return kExitOk;
}

int ShopSession::openSave(std::ostream& err) {
    try {
        file_ = std::make_unique<engine::SqliteStore>(options_.save);
    } catch (const engine::StoreError& e) {
        err << command_ << ": " << e.what() << " (the file was left as it is)\n";
        return kExitSave;
    }
    store_ = std::make_unique<engine::GuardedStore>(
        *file_, [&err, command = command_](const engine::StoreError& e) {
            err << command << ": warning: " << e.what()
                << "; playing on, the progress is kept and saved at the next chance\n";
        });
    continued_ = file_->hasKey(game::PrefKeys::cash()); // a fresh save has no balance yet
    return kExitOk;
}

int ShopSession::loadScene(const nlohmann::json& content, engine::KeyValueStore& store,
                           const ContentOverrides& overrides, std::ostream& err) {
    engine::SceneSettings settings;
    settings.seed = options_.seed;
    settings.store = &store;
    settings.log = &log_;
    settings.startEpochSeconds = options_.clockStart; // simulated: the same seed writes the same log
    settings.navMeshCacheFolder = defaultCacheFolder();
    settings.shown = options_.shown;
    try {
        scene_ = engine::ContentLoader(registry()).loadScene(content, settings);
    } catch (const engine::ContentError& e) {
        return contentFailure(e, overrides, options_.scene, command_, err);
    }
    observe(report_.has_value()); // the timeline is kept only for a report
    wallStart_ = Clock::now();
    return kExitOk;
}

void ShopSession::observe(bool keepTimeline) {
    if (!observer_) observer_ = std::make_unique<RunObserver>(*scene_, keepTimeline);
}

void ShopSession::watchPurchases() {
    if (!purchases_) purchases_ = std::make_unique<PurchaseWatcher>(*scene_);
}

double ShopSession::wallSeconds() const {
    return std::chrono::duration<double>(Clock::now() - wallStart_).count();
}

// The wall clock is read once a simulated second: that is close enough for a ten-second pace, and reading
// it sixty times a simulated second costs a visible share of the run.
double ShopSession::checkpointClock() {
    if (!checkpointOnWallClock_) return scene_->time();
    if (scene_->time() >= nextWallRead_) {
        wallRead_ = wallSeconds();
        nextWallRead_ = scene_->time() + 1.0;
    }
    return std::min(scene_->time(), wallRead_);
}

void ShopSession::afterFrame() {
    if (store_) store_->played(checkpointClock());
    if (observer_) observer_->afterFrame();
    if (purchases_) purchases_->afterFrame();
}

void ShopSession::saveAtOnce() {
    if (store_) store_->close();
}

RunInputs ShopSession::inputsOf(const SessionEnd& end) const {
    RunInputs in;
    in.persona = end.persona;
    in.seed = options_.seed;
    in.minutes = end.minutes;
    in.frameRate = end.frameRate;
    for (const Override& override : options_.overrides)
        in.overrides.push_back(override.text);
    in.scene = options_.scene.string();
    in.contentHash = contentHash_;
    in.save = options_.save.string();
    in.continued = continued_;
    return in;
}

void ShopSession::fillRecord(const SessionEnd& end, RunRecord& record) {
    record.summary.inputs = inputsOf(end);
    record.summary.simulatedSeconds = scene_->time();
    record.summary.wallSeconds = wallSeconds();
    record.summary.seed = options_.seed;
    record.summary.interrupted = end.stopSignal != 0;
    std::vector<RunEvent> observed;
    if (observer_) {
        // After a fault the game may not even answer what it holds: the report keeps what it could read.
        FrameFault::during([&] { observer_->fill(record.summary); });
        record.forges = observer_->forgeNames();
        record.timeline = observer_->takeTimeline();
        record.timelineForgeLevels = observer_->takeTimelineForgeLevels();
        observed = observer_->takeEvents();
    }
    // A player that does not say what it bought has it read from the shop's state.
    record.purchases = purchases_ ? purchases_->purchases() : end.purchases;
    record.events = eventsOf(std::move(observed), record.purchases, end.playerEvents);
}

// The save stays as the game last wrote it after a fault: whatever it left unflushed may be half of a step.
// Otherwise what the game has not flushed yet (a forger level, a hire count) is kept too.
int ShopSession::closeSave(int code, RunRecord& record, std::ostream& err) {
    if (!store_) return code;
    try {
        store_->close();
    } catch (const engine::StoreError& e) {
        err << command_ << ": " << e.what() << " (the file holds the last complete save)\n";
        record.summary.saveFault = e.what(); // the summary, its line and the report say so too
        return kExitSave;                    // lost progress matters more than how the session ended
    }
    return code;
}

int ShopSession::finish(const SessionEnd& end, RunRecord& record, std::ostream& err) {
    fillRecord(end, record);
    int code = end.stopSignal != 0 ? StopSignals::exitCode(end.stopSignal) : end.code;
    if (code == kExitOk && end.failOnStall && record.summary.stall) code = kExitStalled;
    if (end.fault) {
        err << command_ << ": the game stopped on a fault: " << end.fault->message() << "\n";
        record.summary.fault = end.fault->message();
        code = kExitFault;
    } else {
        code = closeSave(code, record, err);
    }
    if (report_) {
        try {
            report_->write(record);
        } catch (const ReportError& e) {
            err << command_ << ": " << e.what() << "\n";
            if (code == kExitOk) code = kExitReport;
        }
    }
    return code;
}

} // namespace smithyard
