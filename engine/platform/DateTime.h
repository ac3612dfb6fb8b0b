#pragma once
// Wall-clock dates for the services layer (notification times), in whole seconds since the Unix
// epoch. Game logic never reads the wall clock; only the services' schedules do, and tests set
// the clock by hand. The texts are fixed forms, the same in every locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::engine {

class WallClock {
public:
    /// Seconds since the epoch: the system's clock, or the test clock when one is set.
    static std::int64_t now();
    /// Sets the test clock (empty: back to the system's).
    static void setTestNow(std::optional<std::int64_t> seconds);
    /// Moves the test clock on (starting one at the system's time if none is set).
    static void advance(std::int64_t seconds);
};

/// Local date-time text, round trip with parseLocalDateTime: "2026-12-25 20:41:07".
std::string formatLocalDateTime(std::int64_t seconds);
/// The instant of such a text; empty when it is not exactly that form or names no real date.
std::optional<std::int64_t> parseLocalDateTime(std::string_view text);
/// Long-form UTC text: "Friday, December 25, 2026 20:41:07 UTC".
std::string formatUtcLong(std::int64_t seconds);
/// The instant of a long-form UTC text; empty when it is not exactly that form.
std::optional<std::int64_t> parseUtcLong(std::string_view text);

}  // namespace kestrel::engine
