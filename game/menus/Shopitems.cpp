/*
 * Holds the steps the shop pages call to draw an item, sell it and set the menu around them. No
 * state is kept here. Ownership and cash are read from the saved values through Upgradepage, and
 * results go to the references passed in or to the current Menupage.
 */
#include "game/menus/Shopitems.h"

#include "game/menus/Menupage.h"
#include "game/menus/Upgradepage.h"

namespace kestrel::shop {

using namespace engine;

void Showbuyorplay(const std::string& flagsKey, int index, int price, const Ref<GameObject>& buy,
                   const Ref<GameObject>& play, const Ref<Text>& priceText, Vec4 priceColor) {
    if (buy) buy->setActive(false);
    if (play) play->setActive(false);
    if (Upgradepage::Isowned(flagsKey, index)) {
        if (play) play->setActive(true);
        return;
    }
    if (buy) buy->setActive(true);
    if (priceText) {
        priceText->text = std::to_string(price);
        // A balance equal to the price counts as enough, as it does in Buyitem.
        priceText->color = Upgradepage::CheckCash() >= price ? priceColor : kUnaffordable;
    }
}

Vec4 Dimarrows(const Ref<Image>& previous, const Ref<Image>& next, int index, int count) {
    Vec4 colour = previous ? previous->color : Vec4(1.0f);
    // An earlier call may have left this arrow at kDimmedAlpha, so the alpha is restored before
    // the ends are dimmed again. With 5 items, index 4 dims only the next arrow; with 1 item both
    // are dimmed.
    colour.a = 1.0f;
    if (previous) previous->color = colour;
    if (next) next->color = colour;
    if (previous && index <= 0) previous->color.a = kDimmedAlpha;
    if (next && index >= count - 1) next->color.a = kDimmedAlpha;
    return colour;
}

bool Canstep(int index, int step, int count) { return step > 0 ? index < count - 1 : index > 0; }

void Buyitem(Component& page, const std::string& flagsKey, int index, const std::vector<int>& costs,
             const Ref<GameObject>& refusal, const std::function<void(int)>& unlock) {
    if (index < 0 || std::size_t(index) >= costs.size()) return;
    const int price = costs[std::size_t(index)];
    if (Upgradepage::CheckCash() >= price) {
        // The callback runs while the old balance is still saved, so a caller shows its cash label
        // after Buyitem returns: with 500 coins and a price of 300 it would read 500 inside the
        // callback and 200 afterwards.
        unlock(index);
        Upgradepage::Deductcash(price);
    } else if (!Upgradepage::Isowned(flagsKey, index) && refusal) {
        refusal->setActive(true);
        page.invoke("Hiderefusal", kRefusalSeconds, [refusal] {
            if (refusal) refusal->setActive(false);
        });
    }
}

void Showcash(const Ref<Text>& label) {
    if (label) label->text = std::to_string(Upgradepage::CheckCash());
}

void Itembackground(bool stopAnimation, Vec4 color) {
    Menupage* menu = Menupage::Obj;
    if (!menu) return;
    if (Image* background = menu->Bgimage.get()) {
        background->sprite = menu->Upgradebg;
        background->gameObject().setActive(false);
    }
    if (stopAnimation) menu->BganimStatus(false, color.r, color.g, color.b, color.a);
}

void Menumusic(bool menuMusicOn) {
    Menupage* menu = Menupage::Obj;
    if (!menu) return;
    if (AudioSource* music = menu->AudiosourceMenu.get()) music->mute = !menuMusicOn;
    // The opposite mute to the line above keeps the two tracks from sounding together.
    if (AudioSource* selection = menu->Selectionaudiosource.get()) selection->mute = menuMusicOn;
}

void Clicksoundclip(const AudioClipPtr& clip) {
    if (!clip || !Menupage::Obj) return;
    if (AudioSource* click = Menupage::Obj->Butttonsound.get()) click->clip = clip;
}

AudioClipPtr Clicksoundclip() {
    if (!Menupage::Obj || !Menupage::Obj->Butttonsound) return nullptr;
    return Menupage::Obj->Butttonsound->clip;
}

}  // namespace kestrel::shop
