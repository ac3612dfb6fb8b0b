// kestrel: the game's executable.
#include "app/App.h"
#include "app/CommandLine.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace kestrel::app;
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "kestrel: " << parsed.error << "\n\n" << usage();
        return 2;
    }
    const Options& options = *parsed.options;
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    if (!options.headless) return runWindowed(options, std::cout);
    return runHeadless(options, std::cout);
}
