/*
 * Runs a program in a ChildProcess with stdout and stderr sent to two temporary files. The parent
 * waits, turns the wait status into one code, then reads and removes the files. Files, unlike
 * pipes, cannot fill up and block a program that prints a lot.
 */
#include "tests/support/ProgramRun.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

ProgramRun ProgramRun::of(const std::filesystem::path& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& unset,
                          const std::vector<std::pair<std::string, std::string>>& set) {
    // The pid keeps test processes running at the same time from sharing files.
    const auto output =
        std::filesystem::temp_directory_path() / ("smithyard-output-" + std::to_string(getpid()));
    const std::string outFile = output.string() + ".out", errFile = output.string() + ".err";
    ProgramRun run;
    {
        ChildProcess child([&] {
            dup2(open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            dup2(open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            for (const std::string& name : unset)
                unsetenv(name.c_str());
            for (const auto& [name, value] : set)
                setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv;
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            // execv finds the end of the arguments by this null.
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            // Reached only when execv fails, since success replaces this code.
            return 127;
        });
        const auto status = child.wait();
        if (status && WIFEXITED(*status)) run.code = WEXITSTATUS(*status);
        // SIGKILL, signal 9, gives 137; a run past the deadline has no status and keeps -1.
        if (status && WIFSIGNALED(*status)) run.code = 128 + WTERMSIG(*status);
    }
    run.out = fileText(outFile);
    run.err = fileText(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

} // namespace testing_support
