/*
 * Plans a chain of push reminders and pays the coins carried by an opened one. initPushLocally
 * starts the service, registers the handlers and then runs the schedule check, which turns the
 * saved time into a count and a starting point, lasttime. SetNotification posts one reminder
 * `duration` hours past lasttime; when the post succeeds, its callback moves lasttime on and calls
 * SetNotification again with one fewer. The end of a chain, or a failed post, saves lasttime under
 * keyy for the next launch to measure from.
 */
#include "game/services/NotificationController.h"

#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Prefs.h"
#include "game/menus/Upgradepage.h"
#include "game/services/AdManager.h"
#include "sdk/push/PushService.h"

#include <charconv>
#include <cmath>

namespace kestrel {

using engine::Log;
using engine::Prefs;
using engine::WallClock;
using sdk::PushService;

namespace {

constexpr std::int64_t kHour = 3600;

void received(const PushService::Notification& n) {
    Log::info("[HandleNotificationReceived] {} ({})", n.body, n.displayType);
    if (n.additionalData.is_null()) {
        Log::info("[HandleNotificationReceived] Additional Data == null");
    } else {
        Log::info("[HandleNotificationReceived] Additional Data {}", n.additionalData.dump());
    }
}

void opened(const PushService::Notification& n) {
    Log::info("[HandleNotificationOpened] {}", n.body);
    if (n.additionalData.is_null()) {
        Log::info("[HandleNotificationOpened] Additional Data == null");
    } else if (n.additionalData.is_object() && n.additionalData.contains("coins")) {
        const auto& value = n.additionalData["coins"];
        // Only a string counts, which is how SetNotification writes the amount; a JSON number
        // leaves the text empty and pays nothing.
        const std::string text = value.is_string() ? value.get<std::string>() : std::string();
        Log::info("coinsValue={}", text);
        int coins = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), coins);
        // The whole text must be a number that fits an int: "50" pays 50, while "50x", " 50" and
        // an empty text pay nothing.
        if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size()) {
            Log::info("coins={}", coins);
            if (NotificationController::PayCoins) {
                NotificationController::PayCoins(coins);
            } else {
                Upgradepage::Addcash(coins);
            }
        }
    }
    PushService::clearOneSignalNotifications();
}

}  // namespace

void NotificationController::Awake() { instance = this; }

void NotificationController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void NotificationController::Start() {
    Log::info("-------------- DateNow={}", engine::formatLocalDateTime(WallClock::now()));
    PushService::setLogLevel(PushService::LogLevel::Verbose, PushService::LogLevel::None);
}

// An id from the remote document wins; otherwise the category picks a built-in one, with Action
// standing in while there is no AdManager. A category past the end of the list gives an empty id.
std::string NotificationController::appId() const {
    if (!PushAppID.empty()) return PushAppID;
    const auto* ad = AdManager::instance;
    const std::size_t i = ad ? std::size_t(ad->Game_Category) : std::size_t(GameCategory::Action);
    return i < BuiltInAppIds.size() ? BuiltInAppIds[i] : std::string();
}

void NotificationController::initPushLocally() {
    Log::info("push app id held: {}", PushAppID);
    if (!PushAppID.empty()) Log::info("push app id from the remote document is used");
    const std::string id = appId();
    Log::info("push initialisation starts with {}", id);
    PushService::startInit(id);
    PushService::handleNotificationReceived(received);
    PushService::handleNotificationOpened(opened);
    PushService::endInit();
    PushService::setInFocusDisplaySystemNotification(true);
    PushService::addPermissionObserver([](const std::string& s) { Log::info("push permission: {}", s); });
    PushService::addSubscriptionObserver([](const std::string& s) { Log::info("push subscription: {}", s); });
    PushService::addEmailSubscriptionObserver([](const std::string& s) { Log::info("push e-mail: {}", s); });
    const PushService::SubscriptionState state = PushService::subscriptionState();
    Log::info("push subscribed={} userId={}", state.subscribed, state.userId);
    // Comes last because posting needs the user id and push token of the service started above.
    GetTimeNSetNotification();
}

void NotificationController::GetTimeNSetNotification() {
    const std::int64_t now = WallClock::now();
    if (!Prefs::hasKey(kFirstTimeKey)) {
        Log::info("--------------- GetTimeNSetNotifications for firstTime");
        Prefs::setString(kFirstTimeKey, "false");
        lasttime = currentTime = now;
        SetNotification(TotalNotivationsCount);
        // Saving the start time at once means that if no post succeeds, the next launch finds no
        // time left and begins a new chain.
        Prefs::setString(keyy, engine::formatLocalDateTime(lasttime));
        return;
    }
    currentTime = now;
    // A saved time that does not read counts as absent: everything is past.
    const std::optional<std::int64_t> saved = engine::parseLocalDateTime(Prefs::getString(keyy));
    const std::int64_t stored = saved ? *saved : now;
    const double remaining = double(stored - now) / double(kHour);
    Log::info("hours={}", std::int64_t(remaining));
    Log::info("--------GetNSetNotifications diff={}::hours={}", stored - now, remaining);
    lasttime = stored;
    // More than one interval is still ahead, so the chain is only topped up. With 0 < remaining <=
    // duration neither branch runs and nothing is posted: 30 hours left of 48 waits for a later
    // launch.
    if (duration > 0 && remaining / double(duration) > 1.0) {
        const std::int64_t r = std::int64_t(std::nearbyint(remaining));  // halves to even
        const std::int64_t extra = r % duration != 0 ? duration - r % duration : 0;
        Log::info("extraTime={}", extra);
        // With duration 48, a total of 3 and 60 hours left, extra is 36 and n is (144 - 60) / 48 =
        // 1. lasttime becomes now + (48 * 2 - 36) = 60 hours, the end of the saved chain, so the
        // one new reminder goes out at 108 hours.
        std::int64_t n = (std::int64_t(duration) * TotalNotivationsCount - std::int64_t(remaining)) / duration;
        // More hours left than the whole plan covers would make n negative.
        n = std::clamp<std::int64_t>(n, 0, TotalNotivationsCount);
        Log::info("Notification setCount 22222={}", n);
        lasttime = now + (std::int64_t(duration) * (TotalNotivationsCount - n) - extra) * kHour;
        SetNotification(int(n));
    } else if (remaining <= 0.0) {
        lasttime = currentTime = now;
        SetNotification(TotalNotivationsCount);
    }
}

void NotificationController::SetNotification(int NotificationsCount) {
    NoOfNotificationsToSet = NotificationsCount;
    PushService::idsAvailable([this, NotificationsCount](const std::string& userId, const std::string& pushToken) {
        // The answer can come after the component is gone. OnDestroy has cleared instance by then,
        // and comparing the pointer touches no member.
        if (instance != this) return;
        if (pushToken.empty()) {
            Log::info("Error Device not recognised");
            return;
        }
        if (LocalNotifications.empty()) return;
        nextTime = lasttime + std::int64_t(duration) * kHour;
        const double tm = double(nextTime - currentTime) / double(kHour);
        Log::error("SetNotification nextTime={}:::tm={}", engine::formatLocalDateTime(nextTime), tm);
        NotificationIndex = Prefs::getInt(kLastUsedKey);
        // The saved index may come from a launch with a longer list of texts; it then starts again
        // at the first.
        if (NotificationIndex < 0 || std::size_t(NotificationIndex) >= LocalNotifications.size()) NotificationIndex = 0;
        const std::size_t i = std::size_t(NotificationIndex);
        PushService::Json payload;
        // The reward lists may be shorter than the texts; a reminder without a matching entry goes
        // out with no coins.
        if (i < RewardTypeList.size() && RewardTypeList[i] == RewardType::Coins && i < RewardCoins.size())
            payload["data"] = {{"coins", std::to_string(RewardCoins[i])}};
        payload["contents"] = {{"en", LocalNotifications[i]}};
        payload["include_player_ids"] = PushService::Json::array({userId});
        // tm counts from currentTime, which stays fixed along the chain, so a fresh chain at 48
        // hours gives 48, 96, 144. Adding it to the present clock shifts the sending time by
        // however long the earlier posts took.
        payload["send_after"] = engine::formatUtcLong(WallClock::now() + std::int64_t(std::llround(tm * kHour)));
        PushService::postNotification(
            payload,
            [this, NotificationsCount](const PushService::Json&) {
                if (instance != this) return;
                // The index and lasttime must both move on before SetNotification runs again,
                // since it reads both to choose the next text and time.
                GoToNextNotification();
                lasttime = nextTime;
                const int left = NotificationsCount - 1;
                Log::info("Notification Posted Successful NotificationCount={}", left);
                if (left > 0) {
                    SetNotification(left);
                } else {
                    Prefs::setString(keyy, engine::formatLocalDateTime(lasttime));
                }
            },
            [this](const PushService::Json& error) {
                Log::info("Notification Falied to post {}", error.dump());
                // lasttime still belongs to the last reminder that was posted, or to the chain's
                // start, so the failed one is not counted as scheduled.
                if (instance == this) Prefs::setString(keyy, engine::formatLocalDateTime(lasttime));
            });
    });
}

void NotificationController::GoToNextNotification() {
    ++NotificationIndex;
    if (std::size_t(NotificationIndex) >= LocalNotifications.size()) NotificationIndex = 0;
    Prefs::setInt(kLastUsedKey, NotificationIndex);
}

}  // namespace kestrel
