/*
 * Builds one play session and drives it a frame at a time. The window, renderer and shop must
 * exist before the loop that start wires to them, and the sound and overlay join that loop last.
 * showFrame learns of a save by comparing a stamp of the files with lastStamp_, which start and
 * saveNow also retake, so it reports only writes made after them.
 */
#include "apps/smithyard/web/PageSession.h"

#include "engine/store/KeyValueStore.h"
#include "front/FrontError.h"

#include <variant>

namespace smithyard {

namespace {
constexpr const char* kCommand = "smithyard play";
}

PageSession::PageSession(const front::WindowOptions& window) : window_(window) {}

std::unique_ptr<PageSession> PageSession::start(const PlayOptions& options, std::ostream& err) {
    front::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.vsync = false; // the browser paces the frames
    std::unique_ptr<PageSession> session;
    try {
        session.reset(new PageSession(window));
    } catch (const front::FrontError& e) {
        err << kCommand << ": " << e.what() << " (the save was not touched)\n";
        return nullptr;
    }
    auto opened = ShopSession::open(options, kCommand, err);
    if (std::holds_alternative<int>(opened)) return nullptr;
    session->shop_ = std::move(std::get<std::unique_ptr<ShopSession>>(opened));
    session->save_ = options.save;

    // The step callback keeps this reference; shop_ is declared before loop_, so the shop outlives
    // the loop.
    ShopSession& shop = *session->shop_;
    front::LoopOptions loop;
    loop.afterStep = [&shop] { shop.afterFrame(); };
    session->loop_ = std::make_unique<front::PlayLoop>(session->window_, session->renderer_, shop.scene(),
                                                       std::move(loop), err);
    session->shopFront_ = std::make_unique<ShopFront>(shop.scene(), err);
    session->shopFront_->addTo(*session->loop_);
    session->lastStamp_ = session->saveStamp();
    session->loop_->restartClock();
    return session;
}

PageSession::SaveStamp PageSession::saveStamp() const {
    SaveStamp stamp;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const std::filesystem::path file = save_.string() + suffix;
        if (!std::filesystem::exists(file, ec)) continue;
        // The extra 1 makes even an empty side file change the stamp when it appears: sizes 4096
        // and 0 give 4098.
        stamp.bytes += std::filesystem::file_size(file, ec) + 1;
        stamp.written = std::max(stamp.written, std::filesystem::last_write_time(file, ec));
    }
    return stamp;
}

bool PageSession::showFrame() {
    if (paused_) return false;
    loop_->showFrame();
    const SaveStamp now = saveStamp();
    if (now == lastStamp_) return false;
    lastStamp_ = now;
    return true;
}

void PageSession::saveNow() {
    shop_->scene().store().save(); // a refusal is told once by the store's own warning
    lastStamp_ = saveStamp();
}

void PageSession::setPaused(bool paused) {
    // Only a change from paused to running restarts the clock; a repeated false leaves it alone.
    if (paused_ && !paused) loop_->restartClock();
    paused_ = paused;
}

} // namespace smithyard
