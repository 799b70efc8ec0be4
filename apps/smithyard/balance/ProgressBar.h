#pragma once
// ProgressBar: how far a batch of runs has got: on a terminal one bar redrawn in place, otherwise a line at
// every tenth.
#include <iosfwd>
#include <string>

namespace smithyard {

class ProgressBar {
public:
    ProgressBar(std::ostream& out, bool quiet, std::string what);
    void show(size_t done, size_t total, double wallSeconds);
    void finish();

    static std::string bar(size_t done, size_t total, double wallSeconds, const std::string& what);

private:
    std::ostream& out_;
    bool quiet_;
    bool terminal_;
    std::string what_;
    size_t lastTenth_ = 0;
    bool drew_ = false;
};

} // namespace smithyard
