/*
 * The constructor either leaves an open stream or throws, so line() can write without first
 * checking that the file is open.
 */
#include "engine/util/FileLogSink.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

std::ios::openmode openModeFor(FileLogSink::Mode mode) {
    return mode == FileLogSink::Mode::Append ? std::ios::out | std::ios::app
                                             : std::ios::out | std::ios::trunc;
}

} // namespace

FileLogSink::FileLogSink(std::filesystem::path path, Mode mode) : path_(std::move(path)) {
    // Cleared first because a failed stream open need not set errno, and a value left by an
    // earlier call would then give a false reason.
    errno = 0;
    out_.open(path_, openModeFor(mode));
    if (!out_) {
        std::string reason = errno != 0 ? std::strerror(errno) : "unknown error";
        throw std::runtime_error("cannot open log file '" + path_.string() + "': " + reason);
    }
}

// Flushed per line: a crash must not swallow the last lines before it.
void FileLogSink::line(std::string_view text) {
    out_ << text << '\n';
    out_.flush();
    // The stream's error state is never cleared, so after one failed write each later call throws
    // too.
    if (!out_) throw std::runtime_error("cannot write to log file '" + path_.string() + "'");
}

} // namespace engine
