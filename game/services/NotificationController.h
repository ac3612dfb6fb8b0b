#pragma once
// Reminder notifications the app addresses to its own device through the push service, each
// `duration` hours after the one before; opening one that carries coins pays them. The schedule
// is checked once a launch, once the menu-ad document was read (initPushLocally).
#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrel {

class NotificationController : public engine::Component {
public:
    static inline NotificationController* instance = nullptr;
    enum class RewardType { None = 0, Coins = 1 };
    static constexpr const char* kFirstTimeKey = "firstTime";
    static constexpr const char* keyy = "NotificationTime";
    static constexpr const char* kLastUsedKey = "LastUsedNotificationID";

    // ---- Scene values ------------------------------------------------------------------------
    std::vector<std::string> LocalNotifications;
    std::vector<RewardType> RewardTypeList;
    std::vector<int> RewardCoins;
    /// Hours between two notifications.
    int duration = 48;
    /// How many notifications a run schedules ahead.
    int TotalNotivationsCount = 1;
    /// Set by the remote documents; empty: the built-in id of the game's category.
    std::string PushAppID;
    std::string GoogleProjectID;
    /// Built-in push app ids: one for Action, Tapping and Other, one each for the other categories
    /// (indexed by GameCategory).
    std::vector<std::string> BuiltInAppIds;

    /// Pays the coins of an opened notification; by default straight into the saved cash (the
    /// reward dispatcher takes it over where it shows its coins-added pop-up).
    static inline std::function<void(int coins)> PayCoins;

    // ---- Working state (wall-clock seconds) --------------------------------------------------
    int NotificationIndex = 0;
    std::int64_t nextTime = 0;
    int NoOfNotificationsToSet = 0;
    static inline std::int64_t lasttime = 0;
    static inline std::int64_t currentTime = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Starts the push service and checks the schedule.
    void initPushLocally();
    /// Posts that many notifications one after another (the first whatever the count).
    void SetNotification(int NotificationsCount);
    void GoToNextNotification();
    /// The schedule check: what to post now, from the time saved by the last run.
    void GetTimeNSetNotification();
    /// The app id the push service is started with.
    std::string appId() const;
};

}  // namespace kestrel
