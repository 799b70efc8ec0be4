#include "apps/smithyard/balance/RunPool.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <thread>

extern char** environ;

namespace smithyard {

namespace {

pid_t start(const RunPool::Job& job) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, job.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : job.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed ? -1 : pid;
}

int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

std::vector<int> RunPool::run(const std::vector<Job>& jobs, int atOnce,
                              const std::function<void(size_t, size_t)>& progress) {
    std::vector<int> codes(jobs.size(), -1);
    std::map<pid_t, size_t> running;
    size_t next = 0, done = 0;
    while (done < jobs.size()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < std::max(1, atOnce)) {
            const pid_t pid = start(jobs[next]);
            if (pid < 0) {
                ++done;
                if (progress) progress(done, jobs.size());
            } else {
                running[pid] = next;
            }
            ++next;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t ended = waitpid(-1, &status, 0);
        if (ended < 0 && errno == EINTR) continue; // Ctrl-C reaches the runs too: they save and end
        if (ended < 0) break;
        auto it = running.find(ended);
        if (it == running.end()) continue; // not one of ours
        codes[it->second] = exitCodeOf(status);
        running.erase(it);
        ++done;
        if (progress) progress(done, jobs.size());
    }
    return codes;
}

std::string RunPool::self() {
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("smithyard") : path.string();
}

int RunPool::cores() {
    const unsigned n = std::thread::hardware_concurrency();
    return n ? static_cast<int>(n) : 1;
}

} // namespace smithyard
