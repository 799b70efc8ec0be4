/*
 * Takes a flock through a descriptor of its own and keeps that open, since closing it gives up the
 * lock.
 */
#include "engine/store/FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

FileLock::~FileLock() {
    if (fd_ >= 0) close(fd_);
}

FileLock::Result FileLock::lock(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Result::Unopenable;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it.
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? Result::HeldElsewhere : Result::Unopenable;
    }
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    return Result::Locked;
}

} // namespace engine
