#pragma once
// The minimap marker of a combatant or the player's car: a flat icon under the object that only
// the map camera sees, pinned to the edge of a 25-unit circle round the player when the object
// is farther (so distant combatants still show at the map's edge), and for bots the nickname on
// a label over the head, turned to the player's camera. Others stop it and hide both when the
// marked object is out of play (a dead bot).
#include "engine/core/GameObject.h"

namespace kestrel::engine {
class TextMesh;
}

namespace kestrel {

class AIplayermovementcontroller;
class Playercontrol;

class CheckMapobject : public engine::Component {
public:
    // ---- Tuning ------------------------------------------------------------------------------
    static constexpr float kMapRadius = 25.0f;  // the minimap shows this far round the player
    static constexpr float kNameDelay = 1.0f;   // seconds before the label shows the nickname

    // ---- Scene references --------------------------------------------------------------------
    /// Seen by the map camera only; detached from the object when the component starts.
    engine::Ref<engine::GameObject> Iconobj;
    /// The nickname label with its TextMesh (bots only; may be absent).
    engine::Ref<engine::GameObject> Nametext;

    // ---- Working state -----------------------------------------------------------------------
    /// Set by others while the object is out of play: stops the placement.
    bool DontChecknow = false;
    engine::Ref<engine::GameObject> Playerobj;
    engine::Ref<Playercontrol> _playerref;
    engine::Ref<AIplayermovementcontroller> _AIplayerref;
    engine::Vec3 currentpos{0.0f}, playerpos{0.0f}, newpos{0.0f};
    engine::Vec3 rot{90.0f, 0.0f, 0.0f};
    engine::Vec3 namepos{0.0f}, dir{0.0f};

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

    void Setnamenow();
    /// Out of play: placement stopped, icon and label hidden (a dead bot).
    void Hidemarker();
    /// Back in play: placement resumed, icon and label shown (a bot back from the pool).
    void Showmarker();

private:
    engine::Ref<engine::TextMesh> text_;  // the label's text, taken at the start
};

}  // namespace kestrel
