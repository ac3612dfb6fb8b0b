#pragma once
// The first launch's name entry: the player types a name and continues to the pre-menu, which
// starts the tutorial. Once the tutorial has been shown the panel hides itself at start.
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"

#include <string>
#include <string_view>

namespace kestrel {

class Premenu;

class Enterplayername : public engine::Component {
public:
    /// Most characters a name keeps; longer names are cut here.
    static constexpr int kMaxNameCharacters = 16;

    engine::Ref<engine::InputField> Playernamefield;
    /// The warning shown when the name is too short.
    engine::Ref<engine::GameObject> Validatetxt;
    engine::Ref<Premenu> Premenuref;

    void Start() override;
    /// The continue button: a name of more than two characters is stored and the pre-menu
    /// shown; a shorter one shows the warning.
    void Continuebutton();

    /// The name as it is stored: control characters removed, runs of blanks made one, blanks
    /// at both ends trimmed, cut to kMaxNameCharacters characters (UTF-8 aware).
    static std::string Cleanname(std::string_view typed);
    /// Characters (not bytes) of a UTF-8 name.
    static int Charactercount(std::string_view name);
};

}  // namespace kestrel
