#include "engine/render/LODGroup.h"

namespace kestrel::engine {

int LODGroup::levelFor(float screenRelativeHeight) const {
    for (std::size_t i = 0; i < lods.size(); ++i) {
        if (screenRelativeHeight >= lods[i].screenRelativeTransitionHeight) return int(i);
    }
    return -1;
}

}  // namespace kestrel::engine
