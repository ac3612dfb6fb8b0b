/*
 * Shows one promotion tile at a time, with pictures and links taken from AdManager. CreateMGList
 * has to run before Open, as it sets the count SetMGList chooses from; with a count of zero the
 * page opens with no tile. A tile's position in MGList is also its index into MgImgList and
 * MgLinkToList.
 */
#include "game/services/LCMoreGames.h"

#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "game/services/AdManager.h"
#include "game/services/ServicesLinks.h"

namespace kestrel {

using namespace engine;

void LCMoreGames::Awake() {
    instance = this;
    IsCreatedMGList = false;
    if (GameObject* p = Page.get()) p->setActive(false);
}

void LCMoreGames::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LCMoreGames::CreateMGList(int count) {
    MgListCount = count;
    IsCreatedMGList = true;
    const AdManager* ad = AdManager::instance;
    if (!ad) return;
    for (std::size_t i = 0; i < ad->MgImgList.size() && i < MGList.size(); ++i) {
        GameObject* tile = MGList[i].get();
        Image* img = tile ? tile->getComponent<Image>() : nullptr;
        // A picture that is not there leaves the tile with the sprite it already had.
        if (img && ad->MgImgList[i]) img->sprite = ad->MgImgList[i];
    }
}

void LCMoreGames::Open() {
    const AdManager* ad = AdManager::instance;
    if (!ad || ad->MgImgList.empty()) return;
    if (GameObject* p = Page.get()) p->setActive(true);
    SetMGList();
}

void LCMoreGames::Close() {
    if (GameObject* p = Page.get()) p->setActive(false);
}

void LCMoreGames::SetMGList() {
    for (const Ref<GameObject>& tile : MGList) {
        if (GameObject* t = tile.get()) t->setActive(false);
    }
    if (MgListCount <= 0 || MGList.empty()) return;
    int i = Prefs::getInt(kLastShownKey, -1) + 1;
    // Goes back to the first tile past either limit: with three tiles a saved 2 becomes 3, then 0.
    // With nothing saved, -1 + 1 also gives 0.
    if (i < 0 || i >= MgListCount || std::size_t(i) >= MGList.size()) i = 0;
    if (GameObject* t = MGList[std::size_t(i)].get()) t->setActive(true);
    Prefs::setInt(kLastShownKey, i);
}

void LCMoreGames::MGBtnClick(int index) {
    const AdManager* ad = AdManager::instance;
    if (!ad || index < 0 || std::size_t(index) >= ad->MgLinkToList.size()) return;
    openServicesLink(ad->MgLinkToList[std::size_t(index)]);
}

int LCMoreGames::shownTile() const {
    for (std::size_t i = 0; i < MGList.size(); ++i) {
        if (const GameObject* t = MGList[i].get(); t && t->activeSelf()) return int(i);
    }
    return -1;
}

}  // namespace kestrel
