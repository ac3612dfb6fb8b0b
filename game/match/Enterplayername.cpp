/*
 * Turns typed text into a bounded, tidy name and keeps it in the preferences. Start decides
 * whether the panel stays open and offers a stored name again; Continuebutton cleans the typed
 * text and either shows the warning or saves the name and swaps this panel for the pre-menu. Both
 * measure the cleaned name, so blanks at its ends do not count towards the minimum.
 */
#include "game/match/Enterplayername.h"

#include "engine/platform/Prefs.h"
#include "game/match/Premenu.h"
#include "game/menus/Upgradepage.h"

namespace kestrel {

using namespace engine;

namespace {

// UTF-8 bytes after a character's first have the form 10xxxxxx, so counting all other bytes counts
// characters.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

int Enterplayername::Charactercount(std::string_view name) {
    int count = 0;
    for (char c : name) count += !continuation(static_cast<unsigned char>(c));
    return count;
}

std::string Enterplayername::Cleanname(std::string_view typed) {
    std::string out;
    int characters = 0;
    bool pendingBlank = false;
    for (std::size_t i = 0; i < typed.size();) {
        const auto c = static_cast<unsigned char>(typed[i]);
        // One whole UTF-8 character at a time, so a cut never splits one.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + length > typed.size()) break;
        const std::string_view character = typed.substr(i, length);
        i += length;
        if (length == 1 && (c < 0x20 || c == 0x7F || c >= 0x80)) {
            if (c == '\t') pendingBlank = !out.empty();
            continue;  // control characters and stray bytes
        }
        if (length == 1 && c == ' ') {
            // A blank is only remembered here and written when another character follows, which
            // drops blanks at both ends and merges runs.
            pendingBlank = !out.empty();
            continue;
        }
        // The blank and the character after it must both fit: with 15 of 16 characters used, a
        // pending blank ends the name there instead of becoming its last character.
        const int needed = pendingBlank ? 2 : 1;
        if (characters + needed > kMaxNameCharacters) break;
        if (pendingBlank) {
            out += ' ';
            ++characters;
            pendingBlank = false;
        }
        out += character;
        ++characters;
    }
    return out;
}

void Enterplayername::Start() {
    if (Prefs::getString(Upgradepage::Tutorialshown) != "false") {
        gameObject().setActive(false);
        return;
    }
    if (GameObject* warning = Validatetxt.get()) warning->setActive(false);
    // A name stored by an earlier launch that did not finish the tutorial is offered again.
    const std::string stored = Prefs::getString(Upgradepage::Playername);
    if (InputField* field = Playernamefield.get(); field && Charactercount(Cleanname(stored)) > 2)
        field->setTextWithoutNotify(Cleanname(stored));
    if (Premenu* pre = Premenuref.get()) pre->Disablemenu();
}

void Enterplayername::Continuebutton() {
    const InputField* field = Playernamefield.get();
    const std::string name = Cleanname(field ? field->text() : std::string());
    if (Charactercount(name) <= 2) {
        if (GameObject* warning = Validatetxt.get()) warning->setActive(true);
        return;
    }
    Prefs::setString(Upgradepage::Playername, name);
    if (Premenu* pre = Premenuref.get()) pre->gameObject().setActive(true);
    gameObject().setActive(false);
}

}  // namespace kestrel
