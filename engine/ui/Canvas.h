#pragma once
// Root of a UI tree. Its children are laid out against the 1280 x 720 reference canvas scaled
// to the window by min(width / 1280, height / 720) (see Layout.h); canvases with a higher sort
// order draw on top, and of equal ones the later in the hierarchy.
#include "engine/core/Component.h"

#include <vector>

namespace kestrel::engine {

class Canvas final : public Component {
public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;
    int sortOrder = 0;

    ~Canvas() override;
    /// Enabled canvases in active objects with no UI element above them, bottom first: by sort
    /// order, and of equal ones in hierarchy order. Kept in a list, so drawing and hit-testing
    /// never walk the scene for them.
    static std::vector<Canvas*> rootCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    void unlist();
    bool listed_ = false;
};

}  // namespace kestrel::engine
