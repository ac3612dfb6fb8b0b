#pragma once
// Shows a row of scene objects one after another: the first at creation, then one a second. In
// the first battle (tutorial) the second follows after a quarter second instead.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace kestrel {

class Enabletheme : public engine::Component {
public:
    /// Shown in this order; a missing entry takes its turn without showing anything.
    std::vector<engine::Ref<engine::GameObject>> Themeobjests;
    /// How many entries have had their turn.
    int itemcount = 0;

    void Awake() override;

    /// Shows the next entry and schedules the next step in 1 s; past the last one, stops.
    void Enableobjects();
    /// As Enableobjects, with the next step in 0.25 s.
    void Enableobjectsfast();

private:
    /// Shows the next entry and schedules Enableobjects after delay; past the last one, stops.
    void showNext(float delay);
};

}  // namespace kestrel
