/*
 * Turns pointer actions into script lines as they happen, then closes the script with the
 * session's step count. Write errors during play stay in the stream's state and surface only in
 * finish(), so it must be called once, after the last record().
 */
#include "front/window/InputRecorder.h"

#include "engine/input/InputScript.h"

namespace front {

InputRecorder::InputRecorder(const std::filesystem::path& file) : file_(file), out_(file) {
    if (!out_) throw engine::InputScriptError("cannot write the recording " + file.string());
    out_ << "# the pointer as the game was given it: step, action, point on the 1080 x 1920 screen\n";
}

void InputRecorder::record(long long step, const PointerAction& action) {
    using Kind = PointerAction::Kind;
    engine::ScriptEvent e;
    e.frame = step;
    // Kinds other than Press and Release are written as Move.
    e.action = action.kind == Kind::Press     ? engine::ScriptEvent::Action::Press
               : action.kind == Kind::Release ? engine::ScriptEvent::Action::Release
                                              : engine::ScriptEvent::Action::Move;
    e.x = action.at.x;
    e.y = action.at.y;
    out_ << engine::InputScript::line(e) << '\n';
}

void InputRecorder::finish(long long steps) {
    engine::ScriptEvent end;
    end.frame = steps;
    end.action = engine::ScriptEvent::Action::End;
    out_ << engine::InputScript::line(end) << '\n';
    // The flush pushes buffered lines out first, so that the check below also sees a failure such
    // as a full disk.
    out_.flush();
    if (!out_) throw engine::InputScriptError("cannot write the recording " + file_.string());
}

} // namespace front
