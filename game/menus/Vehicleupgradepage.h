#pragma once
// The vehicle shop page, the last step before a match: one vehicle on show with its name and
// three figures, arrows, a buy button for a locked one and a continue button for an owned one,
// which starts the match. The vehicles stand in a row 300 units apart that slides to bring the
// chosen one before the page camera; the others stay active, out of view.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/OneInstance.h"
#include "game/ProcessState.h"

#include <string>
#include <vector>

namespace kestrel {

class Vehicleupgradepage : public OneInstance<Vehicleupgradepage> {
public:
    // ---- Tuning --------------------------------------------------------------------------------
    static constexpr float kRowSpacing = 300.0f;  // units between the vehicles of the row
    static constexpr float kSlideRate = 3.0f;     // of the row slide, per second
    static constexpr float kHideDelay = 1.0f;
    static constexpr float kBackDelay = 0.15f;  // to the weapon page
    static constexpr float kMatchDelay = 3.0f;  // from the continue button to the loading screen
    static constexpr const char* kMatchScene = "Mainscene";
    static constexpr const char* kOfflineMessage = "Please check your internet connection...";

    struct Vehiclerecord {
        std::string Nameofvehicle;
        int Power = 0;
        int Suspension = 0;
        int Maxspeed = 0;
    };

    /// The vehicle on show, which is the one spawned in battle.
    static inline ProcessValue<int> Vehicleindexindexvalue{0};

    // ---- Scene references and values ------------------------------------------------------------
    engine::Ref<engine::Animator> Setanim;
    engine::Ref<engine::GameObject> Vehicleupgradeset, Lightparticle;
    /// The models by vehicle index, and the row that carries them.
    std::vector<engine::Ref<engine::GameObject>> AllVehicles;
    engine::Ref<engine::GameObject> Allcars;
    std::vector<int> Vehiclescost;
    std::vector<Vehiclerecord> Upgradevhicles;
    engine::Ref<engine::Text> _Pricetext, Availablecahtext, Vehiclename, Vehiclepower, Vehiclesuspension,
        Vehiclemaxspeed;
    engine::Ref<engine::GameObject> Buytbutton, Playbutton;
    engine::Ref<engine::Image> Previousbutton, Nextbutton;
    engine::Ref<engine::AudioSource> Sideeffectsoundsource;
    engine::AudioClipPtr Slidesound, Reverseslidesound;
    /// The page camera and the point it looks at.
    engine::Ref<engine::GameObject> Camobj, Camlookobj;
    /// Shown for a moment when a buy is refused for want of cash (optional).
    engine::Ref<engine::GameObject> Notenoughcash;

    engine::Vec4 col{1.0f};

    void Awake() override;
    void LateUpdate() override;

    void VehicleUpgradeup();
    void VehicleUpgradeDown();
    void CheckCharacters();
    void CheckCashfunc();
    void Gotoscene();
    void Nextbuttonclicked();
    void Prevbuttonclicked();
    void Purchasegunnow();
    void Playbuttonclicked();
    void Backbuttonclicked();
    static void Unlockvehiclesnow(int indexvalue);

private:
    void Slide(int step);
    int Count() const;
};

}  // namespace kestrel
