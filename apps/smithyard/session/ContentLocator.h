#pragma once
// ContentLocator: where the shop is found when no --scene names it; the one place that knows it, every
// command takes its default `--scene` from here. First the content installed with the
// program (share/smithyard/content beside the program's own prefix, found from where the program file is,
// so an install moved elsewhere still finds its own); then, only for a program that runs from the build
// folder it was built in, the source tree's content. Never the working directory: a program started in
// some other folder must not play whatever content/ lies there.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace smithyard {

struct FoundContent {
    std::filesystem::path scene; // the shop's JSON file
    std::string where;           // how it was found: "installed" or "source tree"
};

class ContentLocator {
public:
    // What a program in `programDir` looks for, in order. `buildDir` and `sourceDir` are those it was built
    // in and from (empty for an install that knows none), `installedContent` the content folder relative to
    // the program's folder ("../share/smithyard/content").
    struct Places {
        std::filesystem::path programDir, installedContent, buildDir, sourceDir;
    };

    // The shop this very program plays without --scene, or an empty path when it finds none (the command
    // then says so with notFoundMessage and exits with kExitContent).
    static std::filesystem::path defaultShop();
    // The places this very program looks in.
    static Places ofThisProgram();
    static std::optional<FoundContent> find(const Places& places);
    static std::optional<FoundContent> find() { return find(ofThisProgram()); }
    // The files looked for, in order, for the message of a run that found none.
    static std::vector<std::filesystem::path> candidates(const Places& places);
    // One line: no content, where it was looked for and what to do; for a command named `command`.
    static std::string notFoundMessage(const std::string& command, const Places& places);
    // For --version: "content: FILE (installed)", or that none was found.
    static std::string describe(const Places& places);
};

} // namespace smithyard
