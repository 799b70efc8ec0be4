#pragma once
// ShopSession: the one place that opens a shop and finishes it, for every command (`run`, `play`, the runs
// of a sweep and of payback) and for the benchmarks and tests that play the real shop. A command reads its
// options, opens a session, drives it with a player or a window, and finishes it.
//
// Opening: the options checked (SessionOptions::mistake), the report folder and the log file, then the
// content with its overrides, and only then the save, so a mistake leaves no save behind; a save that cannot
// be read is left exactly as it is (exit 4); content that does not load names the place (exit 3); an override
// that does not fit is a usage error (exit 2). While playing, a save that fails warns once and is tried again
// at the next chance. Finishing: the run record (inputs, figures, timeline, purchases, events), the last
// save, the report and the exit code, the same way for every command.
#include "apps/smithyard/report/PurchaseWatcher.h"
#include "apps/smithyard/report/ReportWriter.h"
#include "apps/smithyard/report/RunObserver.h"
#include "apps/smithyard/report/RunRecord.h"
#include "apps/smithyard/session/FrameFault.h"
#include "apps/smithyard/session/SessionOptions.h"
#include "engine/assembly/Scene.h"
#include "engine/util/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class GuardedStore;
class KeyValueStore;
class SqliteStore;
} // namespace engine

namespace smithyard {

class ContentOverrides;
class SpendKillSwitch;

// How a session ended, as the command that drove it knows it.
struct SessionEnd {
    std::string persona;   // who played: "greedy", "one purchase: clerk 2", "replay", "player"
    double minutes = 0;    // how long it was asked to play
    double frameRate = 60; // game steps a simulated second
    int stopSignal = 0;    // the signal that stopped it, if one did
    std::optional<FrameFault> fault;
    bool failOnStall = false;
    int code = 0; // what the command met on its own (a screenshot that could not be written), else 0
    // What the player says it bought and did; a session that watches the purchases reads them from the shop.
    std::vector<Purchase> purchases;
    std::vector<RunEvent> playerEvents;
};

class ShopSession {
public:
    using Clock = std::chrono::steady_clock;

    // The shop of `options` on its save file, or the exit code after one line on `err` that starts with
    // `command` ("smithyard run"). A failing save warns on `err` while the session lasts, so it must outlive
    // the session.
    static std::variant<std::unique_ptr<ShopSession>, int>
    open(const SessionOptions& options, const std::string& command, std::ostream& err);
    // The shop of `content` (read already, perhaps changed) on a store of the caller's, such as a memory
    // store: for benchmarks and tests. No file, no report, no log file, and no observer until observe() is
    // called (it reads every log line); throws engine::ContentError or OverrideError.
    static std::unique_ptr<ShopSession> openOn(const nlohmann::json& content, engine::KeyValueStore& store,
                                               const SessionOptions& options = {});
    ~ShopSession();

    engine::Scene& scene() { return *scene_; }
    RunObserver& observer() { return *observer_; }
    // Watches the shop from now on (before the first frame): open() does it for every command.
    void observe(bool keepTimeline);
    const SessionOptions& options() const { return options_; }
    bool continued() const { return continued_; } // the save held a game when the session began

    // Reads what was bought from the shop's state, for a player that does not say it (a replay, a person).
    void watchPurchases();
    // A session played faster than real time keeps the file ten seconds behind on the wall clock rather than
    // the game's: ten simulated seconds pass in a few milliseconds then, and a checkpoint so often would
    // spend most of the run waiting for the disk.
    void checkpointOnWallClock() { checkpointOnWallClock_ = true; }
    // After every frame: the store's checkpoint clock and the watchers.
    void afterFrame();
    // The last save at once, for an end that cannot wait for finish() (the display gone from under the
    // window); throws engine::StoreError when the file cannot be written.
    void saveAtOnce();

    Clock::time_point wallStart() const { return wallStart_; }
    double wallSeconds() const;

    // The record of the session (written to the report when one was asked), the last save, and the exit
    // code: a signal's, else the command's own, else a stall's when asked to fail on one; a fault of the game
    // or a save that cannot be written outranks them; a report that cannot be written only replaces 0.
    int finish(const SessionEnd& end, RunRecord& record, std::ostream& err);

private:
    ShopSession(const SessionOptions& options, std::string command);
    int openOutputs(std::ostream& err);
    int openContent(nlohmann::json& content, ContentOverrides& overrides, std::ostream& err);
    int openSave(std::ostream& err);
    int loadScene(const nlohmann::json& content, engine::KeyValueStore& store,
                  const ContentOverrides& overrides, std::ostream& err);
    double checkpointClock();
    RunInputs inputsOf(const SessionEnd& end) const;
    void fillRecord(const SessionEnd& end, RunRecord& record);
    int closeSave(int code, RunRecord& record, std::ostream& err);

    SessionOptions options_;
    std::string command_;
    std::string contentHash_;
    bool continued_ = false;
    bool checkpointOnWallClock_ = false;
    double wallRead_ = 0, nextWallRead_ = 0;
    Clock::time_point wallStart_;
    engine::Log log_;
    std::optional<ReportWriter> report_;
    std::unique_ptr<engine::SqliteStore> file_;
    std::unique_ptr<engine::GuardedStore> store_; // what the game saves to, when there is a file
    std::unique_ptr<SpendKillSwitch> killSwitch_;
    std::unique_ptr<engine::Scene> scene_; // after the stores: it goes before them
    std::unique_ptr<RunObserver> observer_;
    std::unique_ptr<PurchaseWatcher> purchases_;
};

} // namespace smithyard
