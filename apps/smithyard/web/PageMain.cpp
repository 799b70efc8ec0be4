// smithyard-web: the game in a browser page. The page (web/site/page.js) mounts the IndexedDB-backed save
// folder and fills it before main runs; main opens the shop on it and hands the frames to the browser's
// own loop. The page is told of every save (it copies the save to IndexedDB) and of a start that failed
// (it shows the reason instead of a blank canvas).
#include "apps/smithyard/cli/CommandLine.h"
#include "apps/smithyard/session/PlayOptions.h"
#include "apps/smithyard/web/PageSession.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>
#include <sstream>

// The page's hooks (page.js); each is optional, so the program also runs on a bare page.
EM_JS(void, tellPageError, (const char* text),
      { Module.smithyardError&& Module.smithyardError(UTF8ToString(text)); });

namespace {

std::unique_ptr<smithyard::PageSession> session;

double lastFrameMs = 0;

void showFrame() {
    const double start = emscripten_get_now();
    const bool saved = session->showFrame();
    lastFrameMs = emscripten_get_now() - start;
    if (saved) EM_ASM(Module.smithyardSaved && Module.smithyardSaved());
}

// std::cerr goes to the browser's console; the page shows the same lines to the player.
class PageErrors : public std::stringbuf {
    int sync() override {
        const std::string text = str();
        str("");
        std::cerr << text << std::flush;
        tellPageError(text.c_str());
        return 0;
    }
};

PageErrors errorBuffer;
std::ostream pageErrors(&errorBuffer);

// `smithyard play` with its defaults (seed, the shop's clock set to now), on the page's canvas size, the shop
// in the data file and the save in the IndexedDB-backed folder.
smithyard::PlayOptions pageOptions() {
    const std::string size = std::to_string(EM_ASM_INT(return Module.smithyardCanvasWidth || 1080)) + "x" +
                             std::to_string(EM_ASM_INT(return Module.smithyardCanvasHeight || 1920));
    const char* argv[] = {"smithyard",         "play",   "--scene",   "/content/shop.json", "--save",
                          "/save/save.sqlite", "--size", size.c_str()};
    auto parsed = smithyard::CommandLine::parse(static_cast<int>(std::size(argv)), argv);
    if (auto* options = std::get_if<smithyard::PlayOptions>(&parsed)) return *options;
    smithyard::PlayOptions fallback; // a canvas size the command line refuses: the window's default
    fallback.scene = "/content/shop.json";
    fallback.save = "/save/save.sqlite";
    return fallback;
}

} // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void smithyard_save_now() {
    if (session) session->saveNow();
    pageErrors.flush();
}
// How long the last frame took in the game's code (steps, drawing, the GL calls), for the page's figures.
EMSCRIPTEN_KEEPALIVE double smithyard_last_frame_ms() {
    return lastFrameMs;
}
EMSCRIPTEN_KEEPALIVE void smithyard_set_paused(int paused) {
    if (!session) return;
    session->setPaused(paused != 0);
    if (paused)
        emscripten_pause_main_loop();
    else
        emscripten_resume_main_loop();
}
}

int main() {
    session = smithyard::PageSession::start(pageOptions(), pageErrors);
    pageErrors.flush();
    if (!session) {
        EM_ASM(Module.smithyardFailed && Module.smithyardFailed());
        return 1;
    }
    EM_ASM(Module.smithyardStarted && Module.smithyardStarted());
    emscripten_set_main_loop(showFrame, 0, false);
    return 0;
}
