/*
 * Fetches two XML documents and copies their values into AdManager, whose present values stay in
 * force wherever a fetch or a reading stops. Start launches fetchCommon and fetchMenuAd, which run
 * independently; each waits for its request, parses the body into docs_ and reads the attributes
 * in a fixed order. The common document leads on to the more-games pictures, fetched one after
 * another by DownloadImg. The menu-ad document leads on to the web-view preload, the menu-ad
 * picture and the push setup.
 */
#include "game/services/XMLReader.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/PictureDecoder.h"
#include "game/services/AdManager.h"
#include "game/services/LCMoreGames.h"
#include "game/services/MenuAdPage.h"
#include "game/services/NotificationController.h"
#include "game/services/ServicesSettings.h"
#include "game/services/WebViewController.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace kestrel {

using engine::Log;

// The nodes are handles into the two trees and own nothing, so they are valid only while their
// document stays loaded. Parsing again discards the old tree, which is why MainNode and
// MainMenuAdNode are taken anew right after each parse.
struct XMLReader::Documents {
    pugi::xml_document common;
    pugi::xml_document menuAd;
    pugi::xml_node MainNode;        // GameData
    pugi::xml_node MainMenuAdNode;  // games
    pugi::xml_node MoreGamesNode;   // GameData/moregames
};

namespace {

constexpr std::size_t kMaxAdInPages = 6;
constexpr int kMaxMoreGames = 10;

// Accepts the text only when all of it is one number: "12" gives 12, while "12a", " 12", "+12",
// empty text and a value too large for int give nothing.
std::optional<int> parseInt(std::string_view s) {
    int value = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (s.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Decimal seconds with '.', whatever the locale; never negative, never infinite.
std::optional<float> parseSeconds(std::string_view s) {
    float value = 0.0f;
    const char* end = s.data() + s.size();
    // The fixed format takes no exponent: "1e3" stops at the "e", so ptr falls short of end and
    // the text is refused. The finite check below is needed because from_chars accepts "inf" and
    // "nan".
    const auto [ptr, ec] = std::from_chars(s.data(), end, value, std::chars_format::fixed);
    if (s.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0f) return std::nullopt;
    return value;
}

// Splits on underscores: "1_5_9" gives 1, 5, 9. One bad or out-of-range piece refuses the whole
// list, and so does an empty piece, as in "1__5", "1_" or empty text; a list returned therefore
// has at least one value.
std::optional<std::vector<int>> parseList(std::string_view s, int lowest, int highest) {
    std::vector<int> out;
    while (true) {
        const auto cut = s.find('_');
        const std::optional<int> v = parseInt(s.substr(0, cut));
        if (!v || *v < lowest || *v > highest) return std::nullopt;
        out.push_back(*v);
        if (cut == std::string_view::npos) return out;
        s.remove_prefix(cut + 1);
    }
}

// Reads the required attributes of one element in order; the first missing or bad one stops it.
class Reading {
public:
    // Holds the parent element; the methods look up its direct children by name.
    explicit Reading(pugi::xml_node root) : root_(root) {}
    bool ok() const { return ok_; }

    /// The element's attribute as text; stops the reading when either is missing.
    std::optional<std::string_view> text(const char* element, const char* attribute) {
        // Once ok_ is false every later read returns nothing, so a caller can go on through its
        // list of reads without testing after each one.
        if (!ok_) return std::nullopt;
        const pugi::xml_node node = root_.child(element);
        if (!node) return stop(element, "", "missing");
        const pugi::xml_attribute attr = node.attribute(attribute);
        if (!attr) return stop(element, attribute, "missing");
        return std::string_view(attr.value());
    }
    std::optional<int> integer(const char* element, const char* attribute) {
        const auto t = text(element, attribute);
        if (!t) return std::nullopt;
        const auto v = parseInt(*t);
        // Marks the whole reading as stopped, not just this value.
        if (!v) stop(element, attribute, "not a whole number");
        return v;
    }
    std::optional<float> seconds(const char* element, const char* attribute) {
        const auto t = text(element, attribute);
        if (!t) return std::nullopt;
        const auto v = parseSeconds(*t);
        if (!v) stop(element, attribute, "not a number of seconds");
        return v;
    }
    std::optional<std::vector<int>> list(const char* element, const char* attribute, int lowest = INT_MIN,
                                         int highest = INT_MAX, std::size_t maxCount = SIZE_MAX) {
        const auto t = text(element, attribute);
        if (!t) return std::nullopt;
        auto v = parseList(*t, lowest, highest);
        if (!v) {
            stop(element, attribute, "not a list of whole numbers");
        } else if (v->size() > maxCount) {
            stop(element, attribute, "too many values");
            // Emptied so that the caller's test fails and an overlong list is not applied in part.
            v.reset();
        }
        return v;
    }

private:
    // Returns nullopt so that text can log, stop and return in one statement.
    std::nullopt_t stop(const char* element, const char* attribute, const char* why) {
        ok_ = false;
        Log::error("---------- reading stopped at {} {}: {}", element, attribute, why);
        return std::nullopt;
    }

    pugi::xml_node root_;
    bool ok_ = true;
};

// Cuts at the first underscore only: "A_B_C" gives PushAppID "A" and GoogleProjectID "B_C".
// Without an underscore the whole text is PushAppID and GoogleProjectID is emptied.
void splitPushIds(std::string_view ids) {
    NotificationController* n = NotificationController::instance;
    if (!n) return;
    const auto cut = ids.find('_');
    n->PushAppID = std::string(ids.substr(0, cut));
    n->GoogleProjectID = cut == std::string_view::npos ? std::string() : std::string(ids.substr(cut + 1));
}

}  // namespace

XMLReader::XMLReader() : docs_(std::make_unique<Documents>()) {}
// Defined here, where Documents is complete, because destroying the unique_ptr needs the full
// type.
XMLReader::~XMLReader() = default;

void XMLReader::Awake() { instance = this; }

void XMLReader::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// With no host set, servicesUrl gives an empty address and the routines end at their first test.
// Either document may arrive first, so neither reading may count on the other.
void XMLReader::Start() {
    AdManager* ad = AdManager::instance;
    if (!ad) return;
    // The host is a setting: the addresses follow it unless the scene gave its own.
    if (ad->AllCommonUrl.empty()) ad->AllCommonUrl = servicesUrl("allcomman.xml");
    if (ad->MenuAdUrl.empty()) ad->MenuAdUrl = servicesUrl(AdManager::menuAdDocument(ad->Game_Category));
    startRoutine(fetchCommon());
    startRoutine(fetchMenuAd());
}

bool XMLReader::parse(std::string_view text, bool menuAd) {
    pugi::xml_document& doc = menuAd ? docs_->menuAd : docs_->common;
    // pugixml keeps the tree it built before an error: what was parsed is still read.
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) Log::error("----------------Error loading :\n{} at offset {}", result.description(), result.offset);
    // False does not mean an empty tree; both callers go on to read what was built.
    return bool(result);
}

void XMLReader::readCommonDocument(std::string_view text) {
    Log::error("implement code");
    parse(text, false);
    Log::error("------------------------ loaded");
    // When the element is absent this is a null node, which ReadAllCommonXmlData tests before
    // reading.
    docs_->MainNode = docs_->common.child("GameData");
    ReadAllCommonXmlData();
}

void XMLReader::readMenuAdDocument(std::string_view text) {
    Log::error("implement code");
    const bool parsed = parse(text, true);
    // Push setup is started here on a parse error, since ReadMenuAdXmlData reaches its own call
    // only after all four link attributes have been read.
    if (!parsed && NotificationController::instance) NotificationController::instance->initPushLocally();
    Log::error("------------------------ loaded");
    docs_->MainMenuAdNode = docs_->menuAd.child("games");
    ReadMenuAdXmlData();
}

engine::Routine XMLReader::fetchCommon() {
    AdManager* ad = AdManager::instance;
    // A missing manager, an empty address and no connection all end here, and AdManager keeps the
    // values it has.
    if (!ad || ad->AllCommonUrl.empty() || !ad->isWifi_OR_Data_Availble()) {
        Log::info("No Internet Connection to get XML data");
        co_return;
    }
    Log::error("------------------------XML Reader Start");
    auto request = engine::WebRequest::get(ad->AllCommonUrl, engine::WebRequest::kDocumentLimit);
    co_await engine::wait::forOperation(request);
    if (request->failed()) {
        Log::error("---------- error DoSomething");
        co_return;
    }
    readCommonDocument(request->body());
}

engine::Routine XMLReader::fetchMenuAd() {
    AdManager* ad = AdManager::instance;
    if (!ad || ad->MenuAdUrl.empty() || !ad->isWifi_OR_Data_Availble()) {
        Log::info("No Internet Connection to get XML data");
        co_return;
    }
    Log::error("------------------------MenuAdXML Reader Start");
    auto request = engine::WebRequest::get(ad->MenuAdUrl, engine::WebRequest::kDocumentLimit);
    co_await engine::wait::forOperation(request);
    if (request->failed()) {
        Log::error("---------- error DoSomething");
        co_return;
    }
    readMenuAdDocument(request->body());
}

// Each value is applied as soon as it is read, and nothing is rolled back. If RateCoins is bad,
// for example, both level lists have already been replaced, while RateCoins and everything below
// keep their old values. The order of the reads therefore decides what survives a faulty document,
// so moving a line changes that.
void XMLReader::ReadAllCommonXmlData() {
    AdManager* ad = AdManager::instance;
    const pugi::xml_node root = docs_->MainNode;
    if (!ad || !root) return;
    Log::error("---------- ReadingXmlData ------------");
    Reading r(root);
    if (auto v = r.list("PopUpLvls", "RateInLvls")) ad->RatingPopInLevels = *v;
    if (auto v = r.list("PopUpLvls", "ShareInLvls")) ad->SharingPopInLevels = *v;
    if (auto v = r.integer("Coins", "RateCoins")) ad->RateCoins = *v;
    if (auto v = r.integer("Coins", "ShareCoins")) ad->ShareCoins = *v;
    // Values outside 0 to 3 refuse the list, here and for the reward rotation below.
    if (auto v = r.list("AdType", "RotationType", 0, 3)) ad->RotationAdsList = *v;
    if (auto v = r.list("AdType", "RotationRewardType", 0, 3)) {
        ad->RotationVideoAdsList = *v;
        // The starting index is set again because the list it belongs to has just been replaced.
        ad->SetInitialAdIndex();
    }
    if (auto v = r.text("Desc", "RateDesc")) ad->RateDesc = std::string(*v);
    if (auto v = r.text("Desc", "ShareDesc")) ad->ShareDesc = std::string(*v);
    if (auto v = r.seconds("Addelay", "lcaddelay")) ad->LcAdDelay = *v;
    if (auto v = r.seconds("Addelay", "lfaddelay")) ad->LfAdDelay = *v;
    if (auto v = r.seconds("Addelay", "prelfdelay")) ad->PreLfAdDelay = *v;
    // One attribute feeds both delays.
    if (auto v = r.seconds("Addelay", "upldelay")) ad->LsAdDelay = ad->UpgradeAdDelay = *v;
    if (auto v = r.integer("Addelay", "Addelay")) {
        // Returns outright, because this stop is outside Reading and r would still report ok for
        // the reads below.
        if (*v < 0) {
            Log::error("---------- reading stopped at Addelay Addelay: negative");
            return;
        }
        ad->AdDelay = *v;
        // Dates the last ad one full delay before time zero: with AdDelay 30 it becomes -30, so 30
        // seconds already count as passed at time 0.
        ad->LastAdShownTime = -float(ad->AdDelay);
    }
    if (auto v = r.text("shareLink", "urlFB")) ad->ShareUrl = std::string(*v);
    if (auto v = r.list("AdIn", "pages", INT_MIN, INT_MAX, kMaxAdInPages)) {
        // Overwrites only as many entries as were sent: three values replace entries 0 to 2 and
        // leave the rest. The cap of six keeps the index at 5 or below.
        for (std::size_t i = 0; i < v->size(); ++i) ad->AdInPages[i] = (*v)[i];
    }
    // Notification and moregames are optional elements, but they are reached only when every
    // required value above was read.
    if (!r.ok()) return;
    if (const pugi::xml_node n = root.child("Notification")) {
        const pugi::xml_attribute ids = n.attribute("pushids");
        // The element may be left out, but once present it must carry pushids; otherwise the
        // more-games part is skipped too.
        if (!ids) {
            Log::error("---------- reading stopped at Notification pushids: missing");
            return;
        }
        splitPushIds(ids.value());
    }
    docs_->MoreGamesNode = root.child("moregames");
    if (docs_->MoreGamesNode) readMoreGames();
}

// Rebuilds the more-games lists from numbered attributes, 1 to 10. A missing number is passed over
// and does not end the search. The caller has already made sure that AdManager and the node exist.
void XMLReader::readMoreGames() {
    AdManager* ad = AdManager::instance;
    const pugi::xml_node node = docs_->MoreGamesNode;
    ad->MgImgLinkList.clear();
    for (int i = 1; i <= kMaxMoreGames; ++i) {
        const pugi::xml_attribute a = node.attribute(("mgImgLink" + std::to_string(i)).c_str());
        if (a) ad->MgImgLinkList.emplace_back(a.value());
    }
    const std::size_t n = ad->MgImgLinkList.size();
    ad->MgLinkToList.clear();
    // Looks for no more links than there are pictures, so MgLinkToList is never longer than
    // MgImgLinkList; DownloadImg relies on this when it reuses a picture.
    for (std::size_t i = 1; i <= n; ++i) {
        const pugi::xml_attribute a = node.attribute(("mgLinkto" + std::to_string(i)).c_str());
        if (a) ad->MgLinkToList.emplace_back(a.value());
    }
    // Sized up front so that DownloadImg can store by index; a null entry means its picture has
    // not arrived yet.
    ad->MgImgList.assign(n, nullptr);
    // Starts only the first download; each one starts the next.
    if (n > 0) startRoutine(DownloadImg(ad->MgImgLinkList[0], 0));
}

void XMLReader::ReadMenuAdXmlData() {
    AdManager* ad = AdManager::instance;
    const pugi::xml_node games = docs_->MainMenuAdNode;
    if (!ad || !games) return;
    // The app's own element wins over "common". If neither exists, app is a null node and the loop
    // below stops at its first attribute.
    pugi::xml_node app = games.child(std::string(kAppPackageId).c_str());
    if (app) {
        Log::info("---------- found");
        if (const pugi::xml_attribute ids = app.attribute("pushids")) splitPushIds(ids.value());
    } else {
        Log::info("not found");
        app = games.child("common");
    }
    // The two arrays pair up by index, so they must be changed together. Reading stops at the
    // first missing attribute; links assigned before it stay.
    const char* names[] = {"mimg", "linkto", "MgLink", "exitLink"};
    std::string* targets[] = {&ad->MenuAdImgLink, &ad->MenuAdLinkTo, &ad->MgLink, &ad->ExitLink};
    for (int i = 0; i < 4; ++i) {
        const pugi::xml_attribute a = app.attribute(names[i]);
        if (!a) {
            Log::error("---------- reading stopped at {}: missing", names[i]);
            return;
        }
        *targets[i] = a.value();
    }
    // Must follow the loop, because the preload takes MgLink and ExitLink from AdManager.
    if (WebViewController::instance) WebViewController::instance->LoadDummyUrls();
    if (!ad->MenuAdImgLink.empty()) startRoutine(LoadMenuAd());
    if (NotificationController::instance) NotificationController::instance->initPushLocally();
}

engine::Routine XMLReader::LoadMenuAd() {
    AdManager* ad = AdManager::instance;
    if (!ad) co_return;
    auto request = engine::WebRequest::get(ad->MenuAdImgLink, engine::WebRequest::kPictureLimit);
    co_await engine::wait::forOperation(request);
    // The manager may have been destroyed or replaced during the wait, so the earlier pointer is
    // not used again.
    ad = AdManager::instance;
    if (!ad) co_return;
    if (request->failed()) {
        Log::info("menuAd not loaded={}", request->error());
        co_return;
    }
    Log::info("---------- OpenMenuScene from XML Reader is Menuloaded={}", ad->IsMenuLoaded ? "True" : "False");
    ad->menuAdImg = engine::decodePicture(request->body(), "menuAd");
    if (MenuAdPage::instance) MenuAdPage::instance->SetMenuAdTexture();
    // WelcomeGiftShowing may be unset, which counts as no gift page showing.
    const bool welcomeShowing = WelcomeGiftShowing && WelcomeGiftShowing();
    // The menu is opened from here only when the gift is recorded as received and its page is not
    // up, so a late picture does not open the menu over an unclaimed gift.
    if (!welcomeShowing && engine::Prefs::getString("IsGotWelcomeGift") == "true") ad->OpenMenuScene(0.0f, true);
}

// Finds another entry with the same picture address whose picture is already loaded, or gives -1.
// With addresses a, b, a and the first picture loaded, index 2 gives 0. An index out of range also
// gives -1.
int XMLReader::IsFoundMGLink(int Index) const {
    const AdManager* ad = AdManager::instance;
    if (!ad || Index < 0 || std::size_t(Index) >= ad->MgImgLinkList.size()) return -1;
    for (std::size_t j = 0; j < ad->MgImgLinkList.size() && j < ad->MgImgList.size(); ++j) {
        if (int(j) == Index) continue;
        if (ad->MgImgLinkList[j] == ad->MgImgLinkList[std::size_t(Index)] && ad->MgImgList[j]) return int(j);
    }
    return -1;
}

// Fetches one picture and then starts the next, so the requests run one at a time. The address is
// taken by value because the coroutine outlives the call and the list it came from may be rebuilt
// during the wait.
engine::Routine XMLReader::DownloadImg(std::string url, int Index) {
    AdManager* ad = AdManager::instance;
    if (!ad) co_return;
    const int j = IsFoundMGLink(Index);
    NextMGIndex = Index + 1;
    if (j >= 0) {
        // A repeated address takes over the loaded picture and makes no request.
        ad->MgImgList[std::size_t(Index)] = ad->MgImgList[std::size_t(j)];
        if (std::size_t(NextMGIndex) < ad->MgLinkToList.size())
            startRoutine(DownloadImg(ad->MgImgLinkList[std::size_t(NextMGIndex)], NextMGIndex));
        co_return;
    }
    auto request = engine::WebRequest::get(url, engine::WebRequest::kPictureLimit);
    co_await engine::wait::forOperation(request);
    ad = AdManager::instance;
    // The list may have been rebuilt shorter during the wait, so the index is checked again before
    // the write.
    if (!ad || std::size_t(Index) >= ad->MgImgList.size()) co_return;
    // A failed fetch is not told apart: its entry gets an empty picture.
    ad->MgImgList[std::size_t(Index)] = engine::decodePicture(request->body(), "moreGames" + std::to_string(Index));
    // The chain goes on only while the next index has an entry in both lists.
    if (std::size_t(NextMGIndex) < ad->MgLinkToList.size() && std::size_t(NextMGIndex) < ad->MgImgLinkList.size())
        startRoutine(DownloadImg(ad->MgImgLinkList[std::size_t(NextMGIndex)], NextMGIndex));
    LCMoreGames* page = LCMoreGames::instance;
    if (page && !page->IsCreatedMGList && std::size_t(NextMGIndex) >= ad->MgImgList.size())
        page->CreateMGList(int(ad->MgImgList.size()));
}

}  // namespace kestrel
