#pragma once
// Program: the `smithyard` command line: parses it and hands it to the command it names.
namespace smithyard {

class Program {
public:
    static int main(int argc, const char* const* argv);
};

} // namespace smithyard
