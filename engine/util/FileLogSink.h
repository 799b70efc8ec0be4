#pragma once

// Writes each log line to a text file. The file is opened once, when the sink is made; a file that cannot be
// opened or written is reported with its path rather than losing lines silently.

#include "engine/util/LogSink.h"

#include <filesystem>
#include <fstream>

namespace engine {

class FileLogSink : public LogSink {
public:
    enum class Mode { Truncate, Append };

    explicit FileLogSink(std::filesystem::path path, Mode mode = Mode::Truncate);
    void line(std::string_view text) override;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::ofstream out_;
};

} // namespace engine
