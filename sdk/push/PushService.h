#pragma once
// Desktop stand-in of the push-notification service SDK. The app posts notifications addressed
// to its own device with a delivery time; the stand-in keeps them in its own SQLite file beside
// the game's store ("push.db"), delivers those that are due at start-up and while the game runs
// (the received handler), shows each as a banner over the game (and as a desktop notification
// where the desktop offers them), and calls the opened handler when the player opens one.
// Device ids are random, made once, kept in that file and never sent anywhere.
//
// Callbacks (ids, post results, handlers) arrive on the main thread, inside a frame.
#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestrel::sdk {

class PushService {
public:
    using Json = nlohmann::json;
    enum class LogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };
    struct Notification {
        std::string id;
        std::string body;
        /// The payload's "data" (null when it had none).
        Json additionalData;
        std::string displayType = "Notification";
    };
    using Handler = std::function<void(const Notification&)>;
    struct SubscriptionState {
        bool subscribed = false;
        std::string userId;
    };

    // ---- The SDK's operations ------------------------------------------------------------------
    static void setLogLevel(LogLevel log, LogLevel visual);
    static void startInit(const std::string& appId);
    static void handleNotificationReceived(Handler handler);
    static void handleNotificationOpened(Handler handler);
    /// Ends initialisation: opens the file, makes the device ids if there are none and delivers
    /// what is due.
    static void endInit();
    /// Notifications arriving while the game is in front show as system notifications.
    static void setInFocusDisplaySystemNotification(bool on);
    static void addPermissionObserver(const std::function<void(const std::string&)>& observer);
    static void addSubscriptionObserver(const std::function<void(const std::string&)>& observer);
    static void addEmailSubscriptionObserver(const std::function<void(const std::string&)>& observer);
    static SubscriptionState subscriptionState();
    /// The device's user id and push token, by callback (next frame).
    static void idsAvailable(std::function<void(const std::string& userId, const std::string& pushToken)> callback);
    /// Posts a notification: "contents" {"en": text}, "include_player_ids" [this device's user
    /// id], "send_after" (long-form UTC text), optional "data" (an object). Result next frame.
    static void postNotification(const Json& payload, std::function<void(const Json&)> success,
                                 std::function<void(const Json&)> failure);
    /// Takes the shown notifications off the screen.
    static void clearOneSignalNotifications();

    // ---- The stand-in's own --------------------------------------------------------------------
    /// Where push.db is kept (empty: in memory). Set by the app before the game starts; tests too.
    static void setDirectory(const std::filesystem::path& dir);
    /// Delivers what is due and runs pending callbacks (the stand-in's runner calls it each frame).
    static void pump();
    /// The player opens a delivered notification (the banner's tap).
    static void open(const std::string& id);
    /// Notifications kept: pending and delivered (tests and the banner).
    struct Stored {
        std::string id;
        std::string body;
        std::int64_t sendAfter = 0;
        std::string data;
        bool delivered = false;
        bool opened = false;
    };
    static std::vector<Stored> stored();
    /// The banner's text now (empty when none shows).
    static std::string bannerText();
    /// Closes the file and forgets every handler (a fresh launch; tests).
    static void reset();
};

/// Runs the push stand-in every frame (delivery, callbacks, the banner). It lives on a
/// keep-alive object of its own, made when the service is initialised.
class PushServiceRunner final : public engine::Component {
public:
    void Update() override;
};

}  // namespace kestrel::sdk
