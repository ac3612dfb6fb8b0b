/*
 * Keeps a local profile, scores and achievements in SQLite and draws the sign-in, leaderboard and
 * achievement pages over the game. All calls share one State, and the database is opened by
 * whichever call needs it first, so the directory has to be set before that. Answers are queued in
 * pending rather than called on the spot; the runner made by initialize() empties that queue each
 * frame, so without it no answer arrives. Reports and the two list pages need signedIn, which
 * authenticate() or answerSignIn() sets.
 */
#include "sdk/gameservices/GameServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "sdk/LocalDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace kestrel::sdk {

using namespace engine;

namespace {

using Result = GameServices::Result;

// The whole session sits in this one object, so reset() can forget it by assigning a fresh State.
struct State {
    std::filesystem::path dir;
    bool dirSet = false;
    sqlite3* db = nullptr;
    bool initialised = false;
    bool signedIn = false;
    bool nobodyAtScreen = false;
    std::string board;
    std::map<std::string, std::string> titles;  // id -> title, in id order
    std::vector<std::string> order;             // ids as defined
    std::vector<std::function<void()>> pending;
    // Held while the sign-in page waits for a button; answerSignIn() takes it out again.
    Result signInResult;
    std::string screen;
    Ref<GameObject> runner;
    Ref<GameObject> screenRoot;
};

State& state() {
    static State s;
    return s;
}

void exec(const char* sql) { execLocal(state().db, sql, "game services"); }

// Returns at once when the database is already open, so callers use it as the guard before
// touching db. IF NOT EXISTS leaves the rows of earlier runs in place.
bool openDatabase() {
    State& s = state();
    if (s.db) return true;
    s.db = openLocalDatabase(s.dir, s.dirSet, "gameservices.db", "game services");
    if (!s.db) return false;
    exec("CREATE TABLE IF NOT EXISTS profile (name TEXT NOT NULL, created TEXT NOT NULL)");
    exec("CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, score INTEGER NOT NULL, date TEXT NOT NULL)");
    exec("CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, date TEXT NOT NULL)");
    return true;
}

// One row in profile is enough, whatever it holds. If the statement cannot be prepared, st stays
// null and the answer is no; finalizing a null statement does nothing.
bool hasProfile() {
    if (!openDatabase()) return false;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(state().db, "SELECT 1 FROM profile LIMIT 1", -1, &st, nullptr);
    const bool found = st && sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

// Queues the call, so a caller's Result does not run inside the very call it was passed to.
void later(std::function<void()> f) { state().pending.push_back(std::move(f)); }

GameObject* element(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject* g = GameObject::create(name, parent ? &parent->transform() : nullptr);
    g->addComponent<RectTransform>()->place(anchor, size, position);
    return g;
}

Text* label(GameObject* parent, const std::string& name, const std::string& value, Vec2 size, Vec2 position,
            float fontSize, Vec4 color = {0.1f, 0.12f, 0.18f, 1.0f}) {
    auto* t = element(parent, name, {0.5f, 0.5f}, size, position)->addComponent<Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

void button(GameObject* parent, const std::string& name, const std::string& text, Vec2 position, Vec4 color,
            std::function<void()> click) {
    GameObject* g = element(parent, name, {0.5f, 0.5f}, {280, 76}, position);
    g->addComponent<Image>()->color = color;
    g->addComponent<Button>()->onClick.push_back(std::move(click));
    label(g, "Label", text, {280, 76}, {0, 0}, 32, {1, 1, 1, 1});
}

// A page of the service over the game: a shade and a white card of the given size.
GameObject* page(const std::string& name, const std::string& title, Vec2 size) {
    // One page at a time: the old one goes first, which also clears the screen name that is set
    // again at the end.
    GameServices::closeScreen();
    State& s = state();
    GameObject* root = GameObject::create("GameServicesScreen");
    root->keepAlive();
    // Over the game's own pages, under an ad that happens to be on screen (it covers everything).
    root->addComponent<Canvas>()->sortOrder = 880;
    root->addComponent<RectTransform>()->stretch();
    GameObject* shade = element(root, "Shade", {0.5f, 0.5f}, {0, 0}, {0, 0});
    shade->getComponent<RectTransform>()->stretch();
    shade->addComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.65f};
    GameObject* card = element(root, "Card", {0.5f, 0.5f}, size, {0, 0});
    card->addComponent<Image>()->color = {0.97f, 0.97f, 0.99f, 1.0f};
    GameObject* bar = element(card, "Bar", {0.5f, 1.0f}, {size.x, 90}, {0, -45});
    bar->addComponent<Image>()->color = {0.13f, 0.55f, 0.33f, 1.0f};
    label(bar, "Title", title, {size.x - 40, 80}, {0, 0}, 40, {1, 1, 1, 1});
    s.screenRoot = root;
    // answerSignIn() compares against this name, so a page has to be named exactly as it is tested
    // there.
    s.screen = name;
    return card;
}

void showSignIn() {
    GameObject* card = page("signin", "KESTREL GAMES", {720, 420});
    label(card, "Prompt", "Sign in with this computer's profile", {680, 60}, {0, 60}, 30);
    label(card, "Note", "Scores and achievements stay on this machine.", {680, 50}, {0, 10}, 24,
          {0.35f, 0.37f, 0.42f, 1.0f});
    button(card, "SignInButton", "Sign in", {-160, -120}, {0.13f, 0.55f, 0.33f, 1.0f},
           [] { GameServices::answerSignIn(true); });
    button(card, "NotNowButton", "Not now", {160, -120}, {0.45f, 0.47f, 0.52f, 1.0f},
           [] { GameServices::answerSignIn(false); });
}

// Scores and unlocks keep just these first ten characters, while the profile row stores the full
// text.
std::string today() { return formatLocalDateTime(WallClock::now()).substr(0, 10); }

}  // namespace

void GameServices::setDebugLog(bool on) { Log::debug("game services: debug log {}", on); }

// Can be called again: the runner is made only when there is none. A failed open is not final
// either, since later calls try again while db is null.
void GameServices::initialize(const Config&) {
    State& s = state();
    openDatabase();
    s.initialised = true;
    if (!s.runner) {
        GameObject* runner = GameObject::create("GameServices");
        runner->keepAlive();
        runner->addComponent<GameServicesRunner>();
        s.runner = runner;
    }
}

void GameServices::activate() {}
void GameServices::setDefaultLeaderboard(const std::string& boardId) { state().board = boardId; }
bool GameServices::authenticated() { return state().signedIn; }

// The cases are tried in order: already signed in, answered from the profile, nobody to ask, and
// last the page. The first three queue their answer here; the page leaves it to answerSignIn().
void GameServices::authenticate(bool silent, Result result) {
    State& s = state();
    if (s.signedIn) {
        later([result] {
            if (result) result(true);
        });
        return;
    }
    if (silent || hasProfile()) {
        // Silent with no profile gives false and shows nothing; a stored profile gives true,
        // silent or not.
        const bool ok = hasProfile();
        s.signedIn = ok;
        later([result, ok] {
            if (result) result(ok);
        });
        return;
    }
    if (s.nobodyAtScreen) {
        // Declined, as the screen would be by nobody answering it.
        later([result] {
            if (result) result(false);
        });
        return;
    }
    s.signInResult = std::move(result);
    showSignIn();
}

// Does nothing unless the sign-in page is up. Closing the page first clears its name, so a second
// press returns early and cannot insert a second profile.
void GameServices::answerSignIn(bool signIn) {
    State& s = state();
    if (s.screen != "signin") return;
    closeScreen();
    if (signIn && openDatabase()) {
        const std::string created = formatLocalDateTime(WallClock::now());
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.db, "INSERT INTO profile VALUES ('Player', ?)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, created.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        s.signedIn = true;
    }
    // A moved-from std::function is left in an unspecified state, hence the explicit nullptr.
    Result result = std::move(s.signInResult);
    s.signInResult = nullptr;
    // Read from the session, not from the button: a player who agrees still gets false when the
    // database cannot be opened.
    const bool ok = s.signedIn;
    later([result, ok] {
        if (result) result(ok);
    });
}

void GameServices::showLeaderboardUI() {
    if (!state().signedIn) return;
    const std::vector<Score> list = scores(state().board);
    GameObject* card = page("leaderboard", "LEADERBOARD", {760, 560});
    if (list.empty()) label(card, "Empty", "No scores yet: win a match!", {700, 60}, {0, 40}, 30);
    // At most eight rows, 46 apart: the first at 150, the eighth at 150 - 46 * 7 = -172. The list
    // comes sorted, so the index gives the rank.
    for (std::size_t i = 0; i < list.size() && i < 8; ++i) {
        const float y = 150.0f - 46.0f * float(i);
        label(card, fmt::format("Rank{}", i), fmt::format("{}.", i + 1), {80, 44}, {-290, y}, 28);
        label(card, fmt::format("Score{}", i), fmt::format("{} cash", list[i].score), {320, 44}, {-60, y}, 28);
        label(card, fmt::format("Date{}", i), list[i].date, {220, 44}, {220, y}, 24, {0.35f, 0.37f, 0.42f, 1.0f});
    }
    button(card, "CloseButton", "Close", {0, -225}, {0.45f, 0.47f, 0.52f, 1.0f}, [] { GameServices::closeScreen(); });
}

void GameServices::showAchievementsUI() {
    State& s = state();
    if (!s.signedIn) return;
    const std::vector<std::string> unlocked = unlockedAchievements();
    GameObject* card = page("achievements", "ACHIEVEMENTS", {760, 620});
    // Two columns of five, filled downwards in the order of definition: i = 7 lands in the right
    // column (x = 185) at row 7 % 5 = 2, so y = 180 - 78 * 2 = 24.
    for (std::size_t i = 0; i < s.order.size() && i < 10; ++i) {
        const bool done = std::find(unlocked.begin(), unlocked.end(), s.order[i]) != unlocked.end();
        const float x = i < 5 ? -185.0f : 185.0f;
        const float y = 180.0f - 78.0f * float(i % 5);
        GameObject* cell = element(card, fmt::format("Achievement{}", i), {0.5f, 0.5f}, {350, 66}, {x, y});
        cell->addComponent<Image>()->color = done ? Vec4{1.0f, 0.8f, 0.25f, 1.0f} : Vec4{0.85f, 0.86f, 0.9f, 1.0f};
        label(cell, "Title", s.titles[s.order[i]], {330, 40}, {0, 8}, 24);
        label(cell, "State", done ? "Unlocked" : "Locked", {330, 26}, {0, -20}, 18, {0.3f, 0.3f, 0.35f, 1.0f});
    }
    button(card, "CloseButton", "Close", {0, -255}, {0.45f, 0.47f, 0.52f, 1.0f}, [] { GameServices::closeScreen(); });
}

// The result tells whether the report was accepted: signed in, database open, id defined. Progress
// below 100 is accepted but not stored, so 50.0 answers true and leaves the achievement locked.
void GameServices::reportProgress(const std::string& achievementId, double progress, Result result) {
    State& s = state();
    bool ok = s.signedIn && openDatabase() && s.titles.count(achievementId) > 0;
    if (ok && progress >= 100.0) {
        const std::string date = today();
        sqlite3_stmt* st = nullptr;
        // The id is the primary key, so OR IGNORE drops a repeated unlock and the first date
        // stands.
        sqlite3_prepare_v2(s.db, "INSERT OR IGNORE INTO achievements VALUES (?, ?)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, achievementId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, date.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        // An ignored insert changes no rows, so the toast appears for the first unlock and not for
        // repeats. The count belongs to the latest insert, update or delete on this connection, so
        // read it before running another.
        const bool fresh = sqlite3_changes(s.db) > 0;
        sqlite3_finalize(st);
        if (fresh) Toast::show("Achievement unlocked: " + s.titles[achievementId]);
    }
    later([result = std::move(result), ok] {
        if (result) result(ok);
    });
}

// Each accepted report adds a row of its own; a lower score does not replace or get replaced by a
// higher one. An empty board id is refused.
void GameServices::reportScore(std::int64_t score, const std::string& boardId, Result result) {
    State& s = state();
    const bool ok = s.signedIn && openDatabase() && !boardId.empty();
    if (ok) {
        const std::string date = today();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.db, "INSERT INTO scores VALUES (?, ?, ?)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, boardId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, score);
        sqlite3_bind_text(st, 3, date.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    later([result = std::move(result), ok] {
        if (result) result(ok);
    });
}

void GameServices::setNobodyAtScreen(bool nobody) { state().nobodyAtScreen = nobody; }

// Takes effect when the database is next opened; one that is already open stays where it is.
void GameServices::setDirectory(const std::filesystem::path& dir) {
    state().dir = dir;
    state().dirSet = true;
}

// Defining an id again changes its title but keeps its place, because order takes an id just once.
void GameServices::defineAchievement(const std::string& id, const std::string& title) {
    State& s = state();
    if (!s.titles.count(id)) s.order.push_back(id);
    s.titles[id] = title;
}

// Needs no sign-in. Equal scores are ordered by rowid, so the one reported earlier ranks higher:
// 300, 500, 500 lists the second report, the third, then the first.
std::vector<GameServices::Score> GameServices::scores(const std::string& boardId) {
    std::vector<Score> out;
    if (!openDatabase()) return out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(state().db, "SELECT score, date FROM scores WHERE board = ? ORDER BY score DESC, rowid", -1, &st,
                       nullptr);
    sqlite3_bind_text(st, 1, boardId.c_str(), -1, SQLITE_TRANSIENT);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1))});
    sqlite3_finalize(st);
    return out;
}

// Rowid order lists the achievements in the order they were unlocked.
std::vector<std::string> GameServices::unlockedAchievements() {
    std::vector<std::string> out;
    if (!openDatabase()) return out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(state().db, "SELECT id FROM achievements ORDER BY rowid", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

const std::string& GameServices::screen() { return state().screen; }

// Also fine with no page open: the reference then yields null and the name is already empty.
void GameServices::closeScreen() {
    State& s = state();
    if (GameObject* r = s.screenRoot.get()) GameObject::destroy(r);
    s.screenRoot = {};
    s.screen.clear();
}

// The page, the connection and the runner have to go before the assignment, which wipes the
// handles to them. Callbacks still queued are dropped without being called.
void GameServices::reset() {
    State& s = state();
    closeScreen();
    if (s.db) sqlite3_close(s.db);
    if (GameObject* r = s.runner.get()) GameObject::destroy(r);
    s = State{};
}

// The queue is swapped out first because a callback may call the service again and queue more.
// Those wait for the next frame instead of growing the vector this loop walks over.
void GameServicesRunner::Update() {
    std::vector<std::function<void()>> calls;
    calls.swap(state().pending);
    for (auto& call : calls) call();
}

}  // namespace kestrel::sdk
