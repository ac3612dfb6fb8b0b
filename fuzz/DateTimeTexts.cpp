// Fuzzes the date-time texts kept in the store ("NotificationTime") and the long-form texts of the
// push payloads: any bytes either parse to an instant that formats back to the same text, or
// are refused.
#include "engine/platform/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace kestrel::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto t = parseLocalDateTime(text)) {
        // A local time that a clock change skips or repeats may move; the text of the instant reads back to it.
        if (parseLocalDateTime(formatLocalDateTime(*t)) != t) std::abort();
    }
    if (const auto t = parseUtcLong(text)) {
        if (formatUtcLong(*t) != text) std::abort();
    }
    return 0;
}
