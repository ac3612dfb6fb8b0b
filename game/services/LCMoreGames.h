#pragma once
// The cross-promotion tile page: each opening shows the next single tile in turn (saved as
// "LastShownMGIndex", so the turn goes on across launches); a tile opens its game's link.
#include "engine/core/GameObject.h"

#include <vector>

namespace kestrel::engine {
class Image;
}

namespace kestrel {

class LCMoreGames : public engine::Component {
public:
    static inline LCMoreGames* instance = nullptr;
    static constexpr const char* kLastShownKey = "LastShownMGIndex";

    // ---- Scene values ------------------------------------------------------------------------
    engine::Ref<engine::GameObject> Page;
    /// The tiles; each has an Image (its picture) and a button calling MGBtnClick(its index).
    std::vector<engine::Ref<engine::GameObject>> MGList;

    /// The tiles have their pictures.
    bool IsCreatedMGList = false;
    int MgListCount = 0;

    void Awake() override;
    void OnDestroy() override;

    void CreateMGList(int count);
    void Open();
    void Close();
    void MGBtnClick(int index);
    void SetMGList();
    /// The tile showing, or -1.
    int shownTile() const;
};

}  // namespace kestrel
