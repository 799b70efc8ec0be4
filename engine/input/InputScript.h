#pragma once
// InputScript: a session of input as a text file, one event a line, for scripted sessions (`--input`) and
// for recordings (`--record`, read back by a headless replay):
//
//   # frame  action       arguments         (blank lines and # comments are skipped)
//   30       press        540 1700          the game's screen, in pixels of its 1080 x 1920 screen
//   32       release      540 1700
//   40       move         300 900
//   50       tap          540 960           a press and a release in the same frame
//   60       mouse-down   270 850           the window's own coordinates, as SDL reports them
//   62       mouse-up     270 850           (also mouse-move)
//   70       finger-down  0.5 0.88          a finger, 0..1 across the window (also finger-move, finger-up)
//   80       resize       800 800           the window's size
//   90       quit                           as if the window were closed
//   120      end                            a recording's last frame: the session ran frames 0..119
//
// Frames count from 0; events of a frame come in the order written, before that frame's step.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class InputScriptError : public std::runtime_error {
public:
    explicit InputScriptError(const std::string& what) : std::runtime_error(what) {}
};

struct ScriptEvent {
    enum class Action {
        Move,
        Press,
        Release,
        MouseMove,
        MouseDown,
        MouseUp,
        FingerDown,
        FingerMove,
        FingerUp,
        Resize,
        Quit,
        End
    };
    long long frame = 0;
    Action action = Action::Move;
    float x = 0;
    float y = 0;
};

class InputScript {
public:
    static InputScript load(const std::filesystem::path& file); // throws InputScriptError naming the line
    static InputScript parse(const std::string& text, const std::string& name = "input");
    static std::string line(const ScriptEvent& event); // one line of the file, without the newline

    const std::vector<ScriptEvent>& events() const { return events_; }
    // The frame of the `end` line, if there is one.
    long long endFrame() const { return endFrame_; }

private:
    std::vector<ScriptEvent> events_;
    long long endFrame_ = -1;
};

} // namespace engine
