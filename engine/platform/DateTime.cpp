/*
 * Reads the current time from the system or a mutex-guarded test value, and converts seconds to
 * and from two fixed text forms. The parsers consume a string_view from the front, piece by piece,
 * then check the calendar ranges before computing an instant. Local text goes through the C
 * library's time zone rules, while UTC text is computed arithmetically and checked against its
 * weekday.
 */
#include "engine/platform/DateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <mutex>

namespace kestrel::engine {

namespace {

std::mutex clockMutex;
std::optional<std::int64_t> testNow;

constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Far enough for any real schedule, near enough that no conversion overflows.
constexpr std::int64_t kLatest = 253402300799;  // 9999-12-31 23:59:59 UTC

// Takes exactly this many digits off the front of s. On failure s and out are left unchanged.
bool number(std::string_view& s, std::size_t digits, int& out) {
    if (s.size() < digits) return false;
    for (std::size_t i = 0; i < digits; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    std::from_chars(s.data(), s.data() + digits, out);
    s.remove_prefix(digits);
    return true;
}

// A mismatch leaves s untouched, which lets parseUtcLong try one name after another on the same
// text.
bool literal(std::string_view& s, std::string_view what) {
    if (s.substr(0, what.size()) != what) return false;
    s.remove_prefix(what.size());
    return true;
}

// Hours, minutes and seconds need no lower bound because number() accepts no sign. February 29
// passes in 2000 but not in 2100.
bool validDate(int y, int mo, int d, int h, int mi, int se) {
    if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
}

// Counts days from 1970-01-01 with years starting in March, so a leap day falls at the year's end.
// For 2026-12-25: era 5, yoe 26, doy 299, doe 9795, giving 730485 + 9795 - 719468 = 20812.
std::int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return std::int64_t(era) * 146097 + doe - 719468;
}

std::tm utc(std::int64_t seconds) {
    // Times before 1970 come out as the epoch itself.
    const std::time_t t = std::time_t(std::clamp<std::int64_t>(seconds, 0, kLatest));
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

}  // namespace

std::int64_t WallClock::now() {
    {
        std::lock_guard lock(clockMutex);
        if (testNow) return *testNow;
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::setTestNow(std::optional<std::int64_t> seconds) {
    std::lock_guard lock(clockMutex);
    testNow = seconds;
}

void WallClock::advance(std::int64_t seconds) {
    // now() locks clockMutex itself, so it has to run before the lock below; std::mutex cannot be
    // locked twice by one thread.
    const std::int64_t base = now();
    std::lock_guard lock(clockMutex);
    testNow = base + seconds;
}

std::string formatLocalDateTime(std::int64_t seconds) {
    const std::time_t t = std::time_t(std::clamp<std::int64_t>(seconds, 0, kLatest));
    std::tm tm{};
    localtime_r(&t, &tm);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min, tm.tm_sec);
}

std::optional<std::int64_t> parseLocalDateTime(std::string_view s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    // The && chain consumes the fields in order, and the final empty() rejects trailing text.
    if (!(number(s, 4, y) && literal(s, "-") && number(s, 2, mo) && literal(s, "-") && number(s, 2, d) &&
          literal(s, " ") && number(s, 2, h) && literal(s, ":") && number(s, 2, mi) && literal(s, ":") &&
          number(s, 2, se) && s.empty()))
        return std::nullopt;
    if (!validDate(y, mo, d, h, mi, se)) return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = se;
    // Negative makes mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    const std::time_t t = mktime(&tm);
    if (t == std::time_t(-1)) return std::nullopt;
    return std::int64_t(t);
}

std::string formatUtcLong(std::int64_t seconds) {
    const std::tm tm = utc(seconds);
    return fmt::format("{}, {} {}, {} {:02}:{:02}:{:02} UTC", kWeekdays[tm.tm_wday], kMonths[tm.tm_mon], tm.tm_mday,
                       tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::optional<std::int64_t> parseUtcLong(std::string_view s) {
    int weekday = -1;
    for (int i = 0; i < 7 && weekday < 0; ++i) {
        if (literal(s, kWeekdays[i])) weekday = i;
    }
    int month = -1;
    if (weekday < 0 || !literal(s, ", ")) return std::nullopt;
    for (int i = 0; i < 12 && month < 0; ++i) {
        if (literal(s, kMonths[i])) month = i + 1;
    }
    if (month < 0 || !literal(s, " ")) return std::nullopt;
    int d = 0, y = 0, h = 0, mi = 0, se = 0;
    // The second character tells "5, 2026" from "25, 2026".
    const bool twoDigitDay = s.size() > 1 && s[1] >= '0' && s[1] <= '9';
    if (twoDigitDay && s[0] == '0') return std::nullopt;  // days are written without a leading zero
    if (!(number(s, twoDigitDay ? 2 : 1, d) && literal(s, ", ") && number(s, 4, y) && literal(s, " ") &&
          number(s, 2, h) && literal(s, ":") && number(s, 2, mi) && literal(s, ":") && number(s, 2, se) &&
          literal(s, " UTC") && s.empty()))
        return std::nullopt;
    if (!validDate(y, month, d, h, mi, se)) return std::nullopt;
    const std::int64_t t = daysFromCivil(y, month, d) * 86400 + h * 3600 + mi * 60 + se;
    // A weekday that contradicts the date is refused: day 20812 is a Friday, so "Thursday,
    // December 25, 2026" yields nothing.
    if (utc(t).tm_wday != weekday) return std::nullopt;
    return t;
}

}  // namespace kestrel::engine
