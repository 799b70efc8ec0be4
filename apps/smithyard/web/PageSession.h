#pragma once
// PageSession: `smithyard play` as the browser page runs it. The page's host calls back once per displayed
// frame instead of the window's blocking loop, so everything the loop needs lives here, made once and kept
// for the page's life: the canvas's window and renderer (made first, so a browser without WebGL2 never
// touches the save), the shop opened on the save in the IndexedDB-backed folder as `smithyard play` opens
// it, the loop, and the sound with the overlay.
//
// The save files are watched after every frame: whenever the game has written them the page is told, and it
// copies them to IndexedDB. Hiding the page saves and pauses; showing it again resumes without playing the
// time away.
#include "apps/smithyard/session/PlayOptions.h"
#include "apps/smithyard/session/ShopSession.h"
#include "apps/smithyard/window/ShopFront.h"
#include "front/render/GameRenderer.h"
#include "front/window/GameWindow.h"
#include "front/window/PlayLoop.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace smithyard {

class PageSession {
public:
    // The session, or nullptr after one line on `err` that says why (no WebGL2, content, save).
    static std::unique_ptr<PageSession> start(const PlayOptions& options, std::ostream& err);

    // One displayed frame; then whether the save files changed since the last frame.
    bool showFrame();
    // Saves what the game holds now (the page is being hidden or closed); a refused save is told once.
    void saveNow();
    void setPaused(bool paused);

private:
    struct SaveStamp {
        std::uintmax_t bytes = 0;
        std::filesystem::file_time_type written{};
        bool operator==(const SaveStamp&) const = default;
    };
    explicit PageSession(const front::WindowOptions& window);
    SaveStamp saveStamp() const;

    front::GameWindow window_;
    front::GameRenderer renderer_;
    std::filesystem::path save_;
    std::unique_ptr<ShopSession> shop_;
    std::unique_ptr<front::PlayLoop> loop_;
    std::unique_ptr<ShopFront> shopFront_;
    SaveStamp lastStamp_;
    bool paused_ = false;
};

} // namespace smithyard
