#pragma once
// What the weapon, character and vehicle pages share: the buy-or-continue buttons with the price,
// the dimmed arrows at the ends of the list, and the menu's background, music and click as the
// item pages set them. Each step skips what is missing.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrel::shop {

/// Alpha of an arrow that cannot move further.
inline constexpr float kDimmedAlpha = 0.5f;
/// Colour of a price the balance cannot pay.
inline constexpr engine::Vec4 kUnaffordable{0.62f, 0.05f, 0.04f, 1.0f};
/// Seconds the refusal of a buy stays on screen.
inline constexpr float kRefusalSeconds = 2.0f;

/// Hides both buttons, then shows the continue button for an owned item, else the buy button
/// with the price as decimal text (in kUnaffordable when the balance is short, else `priceColor`).
void Showbuyorplay(const std::string& flagsKey, int index, int price, const engine::Ref<engine::GameObject>& buy,
                   const engine::Ref<engine::GameObject>& play, const engine::Ref<engine::Text>& priceText,
                   engine::Vec4 priceColor = {1.0f, 1.0f, 1.0f, 1.0f});
/// Both arrows take the previous arrow's colour with alpha 1; the previous one is dimmed on the
/// first item and the next one on the last. Returns that colour.
engine::Vec4 Dimarrows(const engine::Ref<engine::Image>& previous, const engine::Ref<engine::Image>& next, int index,
                       int count);
/// Whether an arrow tap of `step` (+1 next, -1 previous) can move from `index` in a list of `count`.
bool Canstep(int index, int step, int count);
/// The buy button for item `index` of `costs`: when the balance pays its price, `unlock` marks
/// it owned (and refreshes the page) and then the price is taken; else, for an item not owned
/// under `flagsKey`, `refusal` shows for kRefusalSeconds, timed on `page`. An index outside
/// `costs` does nothing.
void Buyitem(engine::Component& page, const std::string& flagsKey, int index, const std::vector<int>& costs,
             const engine::Ref<engine::GameObject>& refusal, const std::function<void(int)>& unlock);
/// The balance as the cash label shows it.
void Showcash(const engine::Ref<engine::Text>& label);

/// The menu background for the item pages: its picture for them, hidden, so the showroom behind
/// the UI shows; `stopAnimation` also turns the background animation off with `color`.
void Itembackground(bool stopAnimation, engine::Vec4 color);
/// Menu music on and selection music muted, or the reverse.
void Menumusic(bool menuMusicOn);
/// Gives the menu's click sound a clip (nothing when either is missing).
void Clicksoundclip(const engine::AudioClipPtr& clip);
/// The clip the menu's click sound has now, or null.
engine::AudioClipPtr Clicksoundclip();

}  // namespace kestrel::shop
