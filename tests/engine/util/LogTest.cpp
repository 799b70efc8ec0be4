/*
 * Checks that a Log passes written lines on unchanged to its attached sinks, and how the memory,
 * console and file sinks keep them. The plain tests write through a Log or straight into a sink
 * and compare the results in memory. Those on the LogFileTest fixture write into a temporary
 * folder and read the file back through readLines.
 */
#include "engine/util/Log.h"
#include "engine/util/ConsoleLogSink.h"
#include "engine/util/FileLogSink.h"
#include "engine/util/MemoryLogSink.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Markup, outer spaces and an empty line are here so that a sink that strips, trims or skips
// anything fails the comparison.
const std::vector<std::string> kLines = {"<color=green> Reached </color>", "  padded  ", "", "plain"};

// Keeps empty lines, adds no entry for the final newline, and returns an empty list if the file
// cannot be opened.
std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LogFileTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder{"log"};

    // Must stay declared after folder, because members are initialised in declaration order.
    const std::filesystem::path dir_ = folder.path();
};

TEST(LogTest, EverySinkGetsEachLineExactlyAndInOrder) {
    Log log;
    auto first = std::make_shared<MemoryLogSink>();
    auto second = std::make_shared<MemoryLogSink>();
    std::ostringstream console;
    log.attach(first);
    log.attach(std::make_shared<ConsoleLogSink>(console));
    log.attach(second);

    for (const auto& line : kLines)
        log.write(line);

    EXPECT_EQ(first->lines(), kLines);
    EXPECT_EQ(second->lines(), kLines);
    EXPECT_EQ(console.str(), "<color=green> Reached </color>\n  padded  \n\nplain\n");
}

TEST(LogTest, SinksAreCalledInAttachOrder) {
    struct Recorder : LogSink {
        Recorder(std::vector<int>& calls, int id) : calls(calls), id(id) {}
        void line(std::string_view) override { calls.push_back(id); }
        std::vector<int>& calls;
        int id;
    };
    // Declared before log so that it outlives the recorders, which hold a reference to it.
    std::vector<int> calls;
    Log log;
    // Neither ascending nor descending, so sorting by id or calling in reverse would show.
    for (int id : {3, 1, 2})
        log.attach(std::make_shared<Recorder>(calls, id));
    log.write("x");
    EXPECT_EQ(calls, (std::vector<int>{3, 1, 2}));
}

TEST(LogTest, DetachedSinkGetsNoMoreLines) {
    Log log;
    auto kept = std::make_shared<MemoryLogSink>();
    auto dropped = std::make_shared<MemoryLogSink>();
    log.attach(kept);
    log.attach(dropped);
    log.write("before");
    log.detach(dropped);
    log.write("after");
    EXPECT_EQ(kept->lines(), (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(dropped->lines(), (std::vector<std::string>{"before"}));
    EXPECT_THROW(log.attach(nullptr), std::invalid_argument);
}

TEST(LogTest, MemorySinkCountsAndClears) {
    MemoryLogSink sink;
    for (const char* line : {"a", "<color=red>b</color>", "a"})
        sink.line(line);
    EXPECT_EQ(sink.count("a"), 2u);
    EXPECT_TRUE(sink.contains("<color=red>b</color>"));
    // Matching is by whole line: "b" occurs only inside a marked-up line and does not count.
    EXPECT_FALSE(sink.contains("b"));
    EXPECT_FALSE(sink.contains("a "));
    sink.clear();
    EXPECT_TRUE(sink.lines().empty());
    EXPECT_EQ(sink.count("a"), 0u);
}

TEST_F(LogFileTest, FileSinkWritesExactLinesAndFlushesEachOne) {
    const auto path = dir_ / "run.log";
    Log log;
    log.attach(std::make_shared<FileLogSink>(path));
    for (const auto& line : kLines)
        log.write(line);
    // Read while the sink is still open: every line must already be on disk.
    EXPECT_EQ(readLines(path), kLines);
}

TEST_F(LogFileTest, FileSinkTruncatesOrAppends) {
    const auto path = dir_ / "run.log";
    // Each temporary sink is destroyed at the end of its statement, closing the file before the
    // next one opens it.
    FileLogSink(path).line("old");
    FileLogSink(path, FileLogSink::Mode::Append).line("more");
    EXPECT_EQ(readLines(path), (std::vector<std::string>{"old", "more"}));
    FileLogSink(path).line("fresh");
    EXPECT_EQ(readLines(path), (std::vector<std::string>{"fresh"}));
}

TEST_F(LogFileTest, UnopenableFileIsReportedWithItsPath) {
    // The parent folder is never created, so opening the file has to fail.
    const auto path = dir_ / "missing-folder" / "run.log";
    try {
        FileLogSink sink(path);
        FAIL() << "opening " << path << " should have failed";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace engine
