/*
 * Checks when local notifications are scheduled, which message each one carries, and that opening
 * one pays its coins once. A launch is imitated by setting the wall clock, relaunching and running
 * the schedule check. What links one launch to the next is the saved keys, with the time of the
 * last notification and the number of the next message, and the push service's store on disk. The
 * last test covers the date texts, whose strict reading the saved time depends on.
 */
#include "engine/platform/DateTime.h"
#include "engine/platform/Prefs.h"
#include "game/menus/Upgradepage.h"
#include "game/services/NotificationController.h"
#include "sdk/push/PushService.h"
#include "tests/support/RemoteServicesFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

namespace kestrel {
namespace {

using engine::Prefs;
using engine::WallClock;
using sdk::PushService;

// Wall-clock times are counted in seconds, so 48 * kHour is two days.
constexpr std::int64_t kHour = 3600;

// Each test has its own push directory, and its first launch uses the services built in SetUp.
class NotificationControllerTest : public testing::RemoteServicesTest {
protected:
    void SetUp() override {
        RemoteServicesTest::SetUp();
        // The seed and the test's name are part of the path, so different tests do not read each
        // other's notifications.
        dir = std::filesystem::temp_directory_path() /
              ("kestrel-push-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left files under the same name, and they would count
        // as already scheduled.
        std::filesystem::remove_all(dir);
        buildServices();
        frames(1);
    }
    void TearDown() override {
        RemoteServicesTest::TearDown();
        // Comes after the base class's tear-down, so that anything written while the game shuts
        // down is removed as well.
        std::filesystem::remove_all(dir);
    }
    // A launch at the given time: the schedule check runs as the reader would start it.
    void launchAt(std::int64_t when, int total = 1) {
        // The clock is set before the relaunch, so the new run sees the new time from its first
        // frame.
        WallClock::setTestNow(when);
        // The first launch keeps the controller from SetUp unless its messages are missing; every
        // later one starts a new run.
        if (NotificationController::instance->LocalNotifications.empty() || started) relaunch();
        started = true;
        frames(1);
        // The directory and the count must be set before the check, which reads the stored state
        // and posts at once. They are set after the relaunch because that makes a new controller.
        PushService::setDirectory(dir);
        NotificationController::instance->TotalNotivationsCount = total;
        NotificationController::instance->initPushLocally();
        frames(10);
    }
    std::filesystem::path dir;
    bool started = false;
};

TEST_F(NotificationControllerTest, TheScheduleFromLaunchToLaunch) {
    const std::int64_t t0 = kStartTime;
    // A copy: each relaunch makes a new controller.
    const std::vector<std::string> messages = NotificationController::instance->LocalNotifications;
    // Messages 0 and 1 are both read below, so a shorter list has to stop the test here.
    ASSERT_GE(messages.size(), 2u);

    // First launch: one notification 48 hours on, with message 0.
    launchAt(t0);
    auto stored = PushService::stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].body, messages[0]);
    EXPECT_EQ(stored[0].sendAfter, t0 + 48 * kHour);
    // The key holds the number of the next message: 1 after message 0 has gone out, and 2 after
    // message 1.
    EXPECT_EQ(Prefs::getInt("LastUsedNotificationID"), 1);
    EXPECT_EQ(Prefs::getString("firstTime"), "false");
    // The time is saved as local date text, so it is read back with the matching parser before it
    // is compared.
    EXPECT_EQ(engine::parseLocalDateTime(Prefs::getString("NotificationTime")), t0 + 48 * kHour);

    // Ten hours later: 38 hours remain, nothing new.
    launchAt(t0 + 10 * kHour);
    EXPECT_EQ(PushService::stored().size(), 1u);

    // Fifty hours after it: the notification is past; the next message goes out for 48 hours on.
    launchAt(t0 + 50 * kHour);
    stored = PushService::stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].body, messages[1]);
    // Counted from the launch and not from the missed notification: 50 + 48 = 98 hours after the
    // first start.
    EXPECT_EQ(stored[1].sendAfter, t0 + 98 * kHour);
    // The payload is JSON, and the amount in it is text, not a number.
    EXPECT_EQ(nlohmann::json::parse(stored[1].data)["coins"], "100");
    EXPECT_EQ(Prefs::getInt("LastUsedNotificationID"), 2);
}

// Three notifications are wanted ahead. With 114 or 90 hours left one more is added 48 hours after
// the saved time, at 162 or 138. With 40 hours left nothing is added. A text that is not a real
// date starts over with three.
TEST_F(NotificationControllerTest, CatchUpWithSeveralAhead) {
    struct Row {
        const char* what;
        std::string saved;      // "NotificationTime"; a number of hours ahead of now, or a text
        std::int64_t expected;  // hours from now of the one notification posted; -1: none
    };
    const std::int64_t now = kStartTime + 1000 * kHour;
    const Row rows[] = {
        {"114 hours remain (30 hours after scheduling three)", engine::formatLocalDateTime(now + 114 * kHour), 162},
        {"90 hours remain", engine::formatLocalDateTime(now + 90 * kHour), 138},
        {"40 hours remain: the pending one stays", engine::formatLocalDateTime(now + 40 * kHour), -1},
        {"a saved time that does not read counts as absent", "yesterday-ish", 48},
        {"a date that does not exist", "2026-02-30 10:00:00", 48},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Marks the game as launched before, so that the saved time decides and not the
        // first-launch path.
        Prefs::setString("firstTime", "false");
        Prefs::setString("NotificationTime", row.saved);
        // The store keeps growing from row to row, so each row compares with the size it started
        // from.
        const std::size_t before = PushService::stored().size();
        launchAt(now, 3);
        const auto stored = PushService::stored();
        if (row.expected < 0) {
            EXPECT_EQ(stored.size(), before);
        } else if (row.expected == 48) {
            // Everything is past: three go out, 48 hours apart.
            ASSERT_EQ(stored.size(), before + 3);
            EXPECT_EQ(stored[before].sendAfter, now + 48 * kHour);
            // Three notifications 48 hours apart fall at 48, 96 and 144 hours.
            EXPECT_EQ(stored[before + 2].sendAfter, now + 144 * kHour);
        } else {
            ASSERT_EQ(stored.size(), before + 1);
            EXPECT_EQ(stored.back().sendAfter, now + row.expected * kHour);
        }
    }
}

TEST_F(NotificationControllerTest, ACoinsNotificationPaysOnceWhenOpened) {
    // Makes message 1 the next to go out, as the key names the message to use.
    Prefs::setInt("LastUsedNotificationID", 1);  // the coins message
    launchAt(kStartTime);
    ASSERT_EQ(PushService::stored().size(), 1u);
    const int cash = Upgradepage::CheckCash();
    // Two days on, while the game runs: it is delivered as a banner, then opened twice.
    WallClock::setTestNow(kStartTime + 49 * kHour);
    // Delivery happens as frames run, once the clock is past the 48 hours.
    frames(2);
    const auto stored = PushService::stored();
    ASSERT_TRUE(stored[0].delivered);
    EXPECT_EQ(PushService::bannerText(), NotificationController::instance->LocalNotifications[1]);
    PushService::open(stored[0].id);
    // The second opening has the same id and must be ignored, which leaves the balance exactly 100
    // higher.
    PushService::open(stored[0].id);
    frames(2);
    EXPECT_EQ(Upgradepage::CheckCash(), cash + 100);
    EXPECT_TRUE(PushService::bannerText().empty());
}

TEST(DateTimeTexts, RoundTripsAndRefusals) {
    const std::int64_t t = 1772452800;  // Monday, March 2, 2026 12:00:00 UTC
    EXPECT_EQ(engine::parseLocalDateTime(engine::formatLocalDateTime(t)), t);
    EXPECT_EQ(engine::formatUtcLong(t), "Monday, March 2, 2026 12:00:00 UTC");
    EXPECT_EQ(engine::parseUtcLong("Monday, March 2, 2026 12:00:00 UTC"), t);
    // Reading is strict: fields need their leading zeros, 2026 has no February 29, hours end at
    // 23, and a trailing space, a sign or a bare number is refused.
    for (const char* bad : {"", "2026-3-2 12:00:00", "2026-02-29 00:00:00", "2026-01-01 24:00:00",
                            "2026-01-01 10:00:00 ", "+026-01-01 10:00:00", "9999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::parseLocalDateTime(bad));
    }
    // The weekday must fit the date, the day has no leading zero, the zone is required and the
    // month name must be English.
    for (const char* bad : {"Tuesday, March 2, 2026 12:00:00 UTC", "Monday, March 02, 2026 12:00:00 UTC",
                            "Monday, March 2, 2026 12:00:00", "Monday, Maerz 2, 2026 12:00:00 UTC"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::parseUtcLong(bad));
    }
}

}  // namespace
}  // namespace kestrel
