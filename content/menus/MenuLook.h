#pragma once
// The look the menu scene's pages share: backgrounds, page and card animations, buttons, cards
// and the header with the cash balance. The shop's pages use them too.
#include "content/Ui.h"
#include "engine/anim/Animator.h"

namespace kestrel::content::menus {

// Colours of the menu pages.
inline constexpr engine::Vec4 kAccent{1.0f, 0.78f, 0.16f, 1.0f};       // the play buttons, headlines
inline constexpr engine::Vec4 kAccentText{0.12f, 0.08f, 0.02f, 1.0f};  // text on the accent
inline constexpr engine::Vec4 kBlue{0.16f, 0.45f, 0.85f, 1.0f};
inline constexpr engine::Vec4 kGlass{0.05f, 0.08f, 0.14f, 0.78f};  // panels over the background
inline constexpr engine::Vec4 kGrey{0.32f, 0.35f, 0.42f, 1.0f};
inline constexpr engine::Vec4 kGreen{0.2f, 0.7f, 0.35f, 1.0f};
inline constexpr engine::Vec4 kRed{0.95f, 0.3f, 0.25f, 1.0f};

/// A background picture: a vertical gradient from `top` to `bottom` with faint diagonal bands.
engine::SpritePtr backdrop(const char* name, engine::Vec4 top, engine::Vec4 bottom);
/// A padlock, white on clear.
const engine::SpritePtr& padlock();
/// A "play" triangle in a circle, white on clear (the video hint).
const engine::SpritePtr& videoIcon();
/// A coin, gold.
const engine::SpritePtr& coin();
/// A mission card's picture: an island under a sky, the more crowded the more dots.
engine::SpritePtr missionPicture(int mission);

/// The page's animator: "Setin" slides the page in from `away` (canvas units from its place),
/// "Setout" slides it back out there; it rests where it was built in between.
engine::Animator* pageAnimator(engine::GameObject* page, engine::Vec2 away);
/// A card's animator: "Animnow" pops the card in from nothing. After its page has been hidden
/// the card waits unseen for the trigger.
engine::Animator* cardAnimator(engine::GameObject* card);
/// An animator that drifts its image slowly about its place (the menu's living background).
engine::Animator* driftAnimator(engine::GameObject* image);

/// A menu button: a coloured plate with a label in bold, darker edge below.
engine::Button* menuButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                           engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position, std::function<void()> onClick,
                           engine::Vec4 color = kBlue, engine::Vec4 textColor = {1, 1, 1, 1});
/// The header over every page: the player's name on the left, the cash balance on the right.
engine::GameObject* header(engine::GameObject* canvas);

}  // namespace kestrel::content::menus
