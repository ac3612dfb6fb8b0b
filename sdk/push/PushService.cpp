/*
 * Stores notifications in SQLite and delivers them once their send_after time has come.
 * startInit() names the app, then endInit() opens the database and creates the runner;
 * postNotification() checks a payload and stores it as a row. Each frame the runner ages the
 * banner and calls pump(), which runs queued callbacks and delivers what is due through the banner
 * and the received handler. A tap goes through open() to the opened handler. The delivered and
 * opened marks live in the rows, not in State.
 */
#include "sdk/push/PushService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/LocalDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <spawn.h>
#include <sys/wait.h>
#include <random>
#include <thread>

// POSIX leaves this declaration to the program. It hands the child process our environment, with
// the session bus address in it.
extern char** environ;

namespace kestrel::sdk {

using namespace engine;

namespace {

constexpr float kBannerSeconds = 6.0f;

struct State {
    std::filesystem::path dir;
    bool dirSet = false;
    sqlite3* db = nullptr;
    std::string appId;
    bool initialised = false;
    bool systemNotifications = false;
    PushService::Handler received;
    PushService::Handler opened;
    // Empty until openDatabase() reads or makes the ids.
    std::string userId;
    std::string pushToken;
    std::vector<std::function<void()>> pending;  // callbacks for the next pump
    Ref<GameObject> runner;
    // Built at the first showing, then hidden and shown again rather than rebuilt.
    Ref<GameObject> banner;
    Ref<Text> bannerText;
    // Row id of the notification on the banner, which a tap opens; empty while the banner is
    // hidden.
    std::string bannerId;
    float bannerLeft = 0.0f;
};

State& state() {
    static State s;
    return s;
}

void exec(const char* sql) { execLocal(state().db, sql, "push"); }

// Gives 36 characters in the 8-4-4-4-12 layout of a UUID: 32 random hex digits, with a dash before
// digits 8, 12, 16 and 20 counted from 0. No digit is reserved for a UUID version.
std::string randomId() {
    std::random_device device;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += "0123456789abcdef"[hex(device)];
    }
    return id;
}

// Besides the tables, this settles the device's ids: they are read back when a row exists, so the
// device stays the same from run to run on one file.
bool openDatabase() {
    State& s = state();
    if (s.db) return true;
    s.db = openLocalDatabase(s.dir, s.dirSet, "push.db", "push");
    if (!s.db) return false;
    exec("CREATE TABLE IF NOT EXISTS device (user_id TEXT NOT NULL, push_token TEXT NOT NULL)");
    exec(
        "CREATE TABLE IF NOT EXISTS notifications (id INTEGER PRIMARY KEY AUTOINCREMENT, app_id TEXT, body TEXT,"
        " data TEXT, send_after INTEGER, delivered INTEGER DEFAULT 0, opened INTEGER DEFAULT 0)");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.db, "SELECT user_id, push_token FROM device LIMIT 1", -1, &st, nullptr);
    if (st && sqlite3_step(st) == SQLITE_ROW) {
        s.userId = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        s.pushToken = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    }
    sqlite3_finalize(st);
    // Still empty means no device row was read, as with a new file, so a pair is made and stored.
    if (s.userId.empty()) {
        s.userId = randomId();
        s.pushToken = randomId();
        sqlite3_prepare_v2(s.db, "INSERT INTO device VALUES (?, ?)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, s.userId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, s.pushToken.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    return true;
}

// A desktop notification through the session bus, when there is one; never waited for.
void systemNotification(const std::string& body) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    // waitpid() blocks until gdbus ends, so this runs on a thread of its own. The body is captured
    // by copy because the caller's string may be gone before the thread uses it.
    std::thread([body] {
        std::vector<std::string> args = {"gdbus",
                                         "call",
                                         "--session",
                                         "--dest",
                                         "org.freedesktop.Notifications",
                                         "--object-path",
                                         "/org/freedesktop/Notifications",
                                         "--method",
                                         "org.freedesktop.Notifications.Notify",
                                         "Kestrel",
                                         "0",
                                         "",
                                         "Kestrel",
                                         body,
                                         "[]",
                                         "{}",
                                         "6000"};
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        // The pointers lead into the strings of args, so args must stay untouched until the spawn.
        // The closing null marks the end of the list.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        // Waiting collects the finished child, which would otherwise remain as a zombie process.
        if (posix_spawnp(&pid, "gdbus", nullptr, nullptr, argv.data(), environ) == 0) waitpid(pid, nullptr, 0);
    }).detach();
}

GameObject* element(GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject* g = GameObject::create(name, parent ? &parent->transform() : nullptr);
    g->addComponent<RectTransform>()->place(anchor, size, position);
    return g;
}

// Needs the runner, as the banner is its child. A newer notification takes over the same banner:
// text and id are replaced and the six seconds start again.
void showBanner(const std::string& id, const std::string& body) {
    State& s = state();
    GameObject* runner = s.runner.get();
    if (!runner) return;
    if (!s.banner) {
        GameObject* canvas = GameObject::create("PushBanner", &runner->transform());
        canvas->addComponent<Canvas>()->sortOrder = 950;
        canvas->addComponent<RectTransform>()->stretch();
        GameObject* box = element(canvas, "Box", {0.5f, 1.0f}, {900, 110}, {0, -75});
        box->addComponent<Image>()->color = {0.12f, 0.14f, 0.2f, 0.94f};
        box->addComponent<Button>()->onClick.push_back([] {
            // Copied because open() takes the id by reference and, through hideBanner(), clears
            // bannerId while it runs.
            const std::string tapped = state().bannerId;
            PushService::open(tapped);
        });
        GameObject* title = element(box, "Title", {0.5f, 1.0f}, {860, 36}, {0, -24});
        auto* t = title->addComponent<Text>();
        t->text = "KESTREL";
        t->fontSize = 22;
        t->color = {1.0f, 0.78f, 0.2f, 1.0f};
        GameObject* line = element(box, "Body", {0.5f, 0.5f}, {860, 50}, {0, -14});
        auto* b = line->addComponent<Text>();
        b->fontSize = 30;
        s.banner = canvas;
        s.bannerText = b;
    }
    // Shortens only what is displayed; the row and the handlers keep the full body.
    if (Text* t = s.bannerText.get()) t->text = body.substr(0, 120);
    s.banner->setActive(true);
    s.bannerId = id;
    s.bannerLeft = kBannerSeconds;
}

void hideBanner() {
    State& s = state();
    if (GameObject* b = s.banner.get()) b->setActive(false);
    s.bannerId.clear();
    s.bannerLeft = 0.0f;
}

// Works in two passes: the due rows are read and the statement finalized before the first handler
// runs, so a handler may post or open notifications without a query still in progress. Rows go out
// by send time, then id; when several are due at once, the banner ends up showing the last.
void deliverDue() {
    State& s = state();
    if (!s.db || !s.initialised) return;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.db,
                       "SELECT id, body, data FROM notifications WHERE delivered = 0 AND send_after <= ? AND app_id = "
                       "? ORDER BY send_after, id",
                       -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, WallClock::now());
    sqlite3_bind_text(st, 2, s.appId.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<PushService::Notification> due;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        PushService::Notification n;
        n.id = std::to_string(sqlite3_column_int64(st, 0));
        n.body = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        // With exceptions turned off, invalid JSON comes back as a discarded value, which the next
        // line turns into null for the handlers.
        if (data && *data) n.additionalData = PushService::Json::parse(data, nullptr, false);
        if (n.additionalData.is_discarded()) n.additionalData = nullptr;
        due.push_back(std::move(n));
    }
    sqlite3_finalize(st);
    for (const PushService::Notification& n : due) {
        // Marked before the handler runs, so a handler that leads back into pump() does not get
        // the same notification again.
        sqlite3_prepare_v2(s.db, "UPDATE notifications SET delivered = 1 WHERE id = ?", -1, &st, nullptr);
        // The id is bound as text; SQLite converts it for the comparison because the column is an
        // INTEGER.
        sqlite3_bind_text(st, 1, n.id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        Log::info("push: delivered {}: {}", n.id, n.body);
        showBanner(n.id, n.body);
        if (s.systemNotifications) systemNotification(n.body);
        if (s.received) s.received(n);
    }
}

// Returns the first problem found, or an empty string when the payload is accepted.
// postNotification() reads the contents and the date without tests of its own, so loosening a
// check here means adding one there.
std::string check(const PushService::Json& p) {
    const State& s = state();
    if (!p.is_object()) return "payload is not an object";
    const auto contents = p.find("contents");
    if (contents == p.end() || !contents->is_object() || !contents->contains("en") || !(*contents)["en"].is_string())
        return "contents must hold an \"en\" text";
    const auto ids = p.find("include_player_ids");
    // Exactly one recipient, and it must be this device's own user id.
    if (ids == p.end() || !ids->is_array() || ids->size() != 1 || !(*ids)[0].is_string() || (*ids)[0] != s.userId)
        return "include_player_ids must name this device";
    const auto after = p.find("send_after");
    if (after == p.end() || !after->is_string() || !parseUtcLong(after->get<std::string>()))
        return "send_after is not a date";
    const auto data = p.find("data");
    if (data != p.end() && !data->is_object()) return "data must be an object";
    return {};
}

}  // namespace

void PushService::setLogLevel(LogLevel log, LogLevel visual) {
    Log::debug("push: log level {} / {}", int(log), int(visual));
}

// Only remembers the id. It belongs before endInit(), which delivers at once and picks rows by
// this id.
void PushService::startInit(const std::string& appId) {
    state().appId = appId;
    Log::info("push: starting with app id {}", appId);
}

void PushService::handleNotificationReceived(Handler handler) { state().received = std::move(handler); }
void PushService::handleNotificationOpened(Handler handler) { state().opened = std::move(handler); }

// Delivers immediately instead of waiting for a frame, so notifications that fell due between runs
// come out here. The received handler has to be set before this call to hear of them.
void PushService::endInit() {
    State& s = state();
    if (!openDatabase()) return;
    s.initialised = true;
    if (!s.runner) {
        GameObject* runner = GameObject::create("PushService");
        runner->keepAlive();
        runner->addComponent<PushServiceRunner>();
        s.runner = runner;
    }
    deliverDue();
}

void PushService::setInFocusDisplaySystemNotification(bool on) { state().systemNotifications = on; }
void PushService::addPermissionObserver(const std::function<void(const std::string&)>&) {}
void PushService::addSubscriptionObserver(const std::function<void(const std::string&)>&) {}
void PushService::addEmailSubscriptionObserver(const std::function<void(const std::string&)>&) {}

PushService::SubscriptionState PushService::subscriptionState() {
    const State& s = state();
    return {s.initialised, s.userId};
}

// The ids are read when the callback runs, not when it is queued, so an endInit() in between still
// counts. Until then the token is passed as an empty string.
void PushService::idsAvailable(std::function<void(const std::string&, const std::string&)> callback) {
    state().pending.push_back([callback = std::move(callback)] {
        const State& st = state();
        if (callback) callback(st.userId, st.initialised ? st.pushToken : std::string());
    });
}

// The outcome is queued for the next pump(), as success or failure but not both.
void PushService::postNotification(const Json& payload, std::function<void(const Json&)> success,
                                   std::function<void(const Json&)> failure) {
    State& s = state();
    const std::string problem = s.initialised ? check(payload) : "not initialised";
    if (!problem.empty()) {
        s.pending.push_back([failure = std::move(failure), problem] {
            if (failure) failure(Json{{"errors", Json::array({problem})}});
        });
        return;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.db, "INSERT INTO notifications (app_id, body, data, send_after) VALUES (?, ?, ?, ?)", -1, &st,
                       nullptr);
    const std::string body = payload["contents"]["en"].get<std::string>();
    // No data is stored as an empty string, which deliverDue() and open() skip instead of parsing.
    const std::string data = payload.contains("data") ? payload["data"].dump() : std::string();
    sqlite3_bind_text(st, 1, s.appId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, body.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, data.c_str(), -1, SQLITE_TRANSIENT);
    // check() has already parsed this same text, so the optional holds a value.
    sqlite3_bind_int64(st, 4, *parseUtcLong(payload["send_after"].get<std::string>()));
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    // Has to be read before another insert on this connection replaces it. On a failed insert the
    // value goes unused.
    const std::string id = std::to_string(sqlite3_last_insert_rowid(s.db));
    s.pending.push_back([ok, id, success = std::move(success), failure = std::move(failure)] {
        if (ok && success) success(Json{{"id", id}, {"recipients", 1}});
        if (!ok && failure) failure(Json{{"errors", Json::array({"could not store the notification"})}});
    });
}

// Takes down the banner only; the stored rows and their marks stay.
void PushService::clearOneSignalNotifications() { hideBanner(); }

void PushService::setDirectory(const std::filesystem::path& dir) {
    state().dir = dir;
    state().dirSet = true;
}

// The queue is swapped out so that callbacks can queue more for the next pump. Callbacks go before
// delivery: a notification posted between two pumps and already due reports its success first,
// then arrives.
void PushService::pump() {
    State& s = state();
    std::vector<std::function<void()>> calls;
    calls.swap(s.pending);
    for (auto& call : calls) call();
    deliverDue();
}

// Quietly ignores an id that is empty, unknown, not yet delivered or already opened. The opened
// mark is written before the handler is called, so a repeated tap finds it set.
void PushService::open(const std::string& id) {
    State& s = state();
    if (!s.db || id.empty()) return;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.db, "SELECT body, data, opened FROM notifications WHERE id = ? AND delivered = 1", -1, &st,
                       nullptr);
    sqlite3_bind_text(st, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    Notification n;
    bool found = false;
    bool already = false;
    if (st && sqlite3_step(st) == SQLITE_ROW) {
        found = true;
        n.id = id;
        // Copied here because SQLite's column text is valid only until the statement steps again
        // or is finalized.
        n.body = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (data && *data) n.additionalData = Json::parse(data, nullptr, false);
        if (n.additionalData.is_discarded()) n.additionalData = nullptr;
        already = sqlite3_column_int(st, 2) != 0;
    }
    sqlite3_finalize(st);
    // A notification opens once: tapping it takes it away.
    if (!found || already) return;
    sqlite3_prepare_v2(s.db, "UPDATE notifications SET opened = 1 WHERE id = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
    // The banner may have moved on to a newer notification, which then stays up.
    if (s.bannerId == id) hideBanner();
    if (s.opened) s.opened(n);
}

// Does not open the database itself, so the list is empty before endInit(). It holds the rows of
// every app id, in posting order, delivered or not.
std::vector<PushService::Stored> PushService::stored() {
    std::vector<Stored> out;
    State& s = state();
    if (!s.db) return out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.db, "SELECT id, body, send_after, data, delivered, opened FROM notifications ORDER BY id", -1,
                       &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        Stored n;
        n.id = std::to_string(sqlite3_column_int64(st, 0));
        n.body = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        n.sendAfter = sqlite3_column_int64(st, 2);
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        n.data = data ? data : "";
        n.delivered = sqlite3_column_int(st, 4) != 0;
        n.opened = sqlite3_column_int(st, 5) != 0;
        out.push_back(std::move(n));
    }
    sqlite3_finalize(st);
    return out;
}

// Empty when the banner was not built yet or is hidden, even though the hidden text object keeps
// its last text.
std::string PushService::bannerText() {
    const State& s = state();
    const GameObject* b = s.banner.get();
    return b && b->activeSelf() && s.bannerText ? s.bannerText->text : std::string();
}

// Closes the connection and destroys the runner before the assignment wipes their handles.
// Handlers and queued callbacks are forgotten too; rows in a file remain.
void PushService::reset() {
    State& s = state();
    if (s.db) sqlite3_close(s.db);
    if (GameObject* r = s.runner.get()) GameObject::destroy(r);
    s = State{};
}

void PushServiceRunner::Update() {
    State& s = state();
    // The countdown comes before pump(), so a banner shown by this frame's delivery does not lose
    // this frame's time. At 60 frames a second its 6.0 seconds last about 360 frames.
    if (s.bannerLeft > 0.0f) {
        s.bannerLeft -= Time::unscaledDeltaTime();
        if (s.bannerLeft <= 0.0f) hideBanner();
    }
    PushService::pump();
}

}  // namespace kestrel::sdk
