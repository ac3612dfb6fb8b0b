// The command line: any words, split at NUL bytes, are either taken or refused with a reason.
#include "app/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(char(data[i]));
        }
    }
    const kestrel::app::ParseResult r = kestrel::app::parseCommandLine(args);
    // Exactly one of the two, and what was taken is within its bounds.
    if (bool(r.options) == !r.error.empty()) std::abort();
    if (r.options) {
        const kestrel::app::Options& o = *r.options;
        if (o.mission < 1 || o.mission > 3 || o.skill < 0 || o.skill > 3 || o.bots < -1 || o.bots > 500 ||
            o.frames < 1 || o.maxSeconds < 1)
            std::abort();
        if (!o.report.empty() && !o.headless) std::abort();
    }
    return 0;
}
