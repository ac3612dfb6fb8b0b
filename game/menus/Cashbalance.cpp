/*
 * Refreshes the menu's cash and player name texts on every update, reading both afresh so that
 * changes made elsewhere show up.
 */
#include "game/menus/Cashbalance.h"

#include "engine/platform/Prefs.h"
#include "game/menus/Upgradepage.h"

namespace kestrel {

using namespace engine;

std::string Cashbalance::Formatcash(int cash) {
    // Widened before negating, because the lowest int has no positive counterpart.
    std::string digits = std::to_string(cash < 0 ? -static_cast<long long>(cash) : static_cast<long long>(cash));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes wherever a multiple of three digits remains: 1234567 becomes 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return cash < 0 ? "-" + out : out;
}

void Cashbalance::Update() {
    if (Text* cash = Cashtext.get()) cash->text = Formatcash(Upgradepage::CheckCash());
    if (Text* name = Nametext.get()) {
        const std::string stored = Prefs::getString(Upgradepage::Playername);
        // An empty or all-spaces name shows as PLAYER.
        name->text = stored.find_first_not_of(' ') == std::string::npos ? "PLAYER" : stored;
    }
}

}  // namespace kestrel
