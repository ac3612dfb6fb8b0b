/*
 * Keeps unpaid rewards as text in the saved preferences and turns them into cash. Each operation
 * reads the whole list through owed, changes it and writes it back; no copy is held in memory
 * between calls. Paying and striking share one transaction, so the cash and the list cannot be
 * saved apart. onStep reports the stages, with "paid" following the transaction.
 */
#include "game/services/RewardLedger.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/menus/Upgradepage.h"
#include "game/services/AdManager.h"

#include <charconv>
#include <optional>
#include <string>

namespace kestrel {

using namespace engine;

namespace {

void step(std::string_view name) {
    if (RewardLedger::onStep) RewardLedger::onStep(name);
}

std::optional<int> number(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be read, so "50x" is refused rather than taken as 50.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string encode(const std::vector<RewardLedger::Entry>& entries) {
    std::string out;
    for (const RewardLedger::Entry& e : entries) {
        if (!out.empty()) out += ',';
        out += std::to_string(e.coins) + ':' + std::to_string(int(e.desc));
    }
    return out;
}

}  // namespace

std::vector<RewardLedger::Entry> RewardLedger::owed() {
    std::vector<Entry> entries;
    const std::string text = Prefs::getString(kKey);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        // "50:0,20:0" gives "50:0" and then "20:0". For the last item comma is npos, which makes
        // substr take all that is left.
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const std::size_t colon = item.find(':');
        std::optional<int> coins = number(item.substr(0, colon));
        std::optional<int> desc = colon == std::string_view::npos ? std::nullopt : number(item.substr(colon + 1));
        if (!coins || !desc || *coins <= 0 || *desc < 0 || *desc > int(RewardDescType::Other)) {
            Log::warning("Owed coins entry '{}' cannot be read; dropped", item);
            continue;
        }
        entries.push_back({*coins, RewardDescType(*desc)});
    }
    return entries;
}

void RewardLedger::owe(int coins, RewardDescType desc) {
    // owed would drop such an entry on reading, so it is not written.
    if (coins <= 0) return;
    std::vector<Entry> entries = owed();
    entries.push_back({coins, desc});
    Prefs::setString(kKey, encode(entries));
    step("owed");
}

bool RewardLedger::settle(int coins, RewardDescType desc) {
    bool found = false;
    Prefs::transaction([&] {
        std::vector<Entry> entries = owed();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->coins != coins || it->desc != desc) continue;
            // Strikes a single match: of two equal entries one stays owed for its own settle call.
            // The loop must end here, as erase invalidates the iterator.
            entries.erase(it);
            found = true;
            break;
        }
        // Nothing is written when no entry matches, so a reward already settled is not paid again.
        if (!found) return;
        Upgradepage::Addcash(coins);
        step("paying");
        Prefs::setString(kKey, encode(entries));
    });
    if (found) step("paid");
    return found;
}

std::vector<RewardLedger::Entry> RewardLedger::settleAll() {
    std::vector<Entry> entries;
    Prefs::transaction([&] {
        entries = owed();
        // Stops only if the saved text is empty too. Text with nothing but unreadable entries goes
        // on, pays nothing and is cleared below.
        if (entries.empty() && Prefs::getString(kKey).empty()) return;
        for (const Entry& e : entries) Upgradepage::Addcash(e.coins);
        step("paying");
        Prefs::setString(kKey, "");
    });
    for (const Entry& e : entries) Log::info("Paid {} coins owed from an earlier run", e.coins);
    if (!entries.empty()) step("paid");
    return entries;
}

}  // namespace kestrel
