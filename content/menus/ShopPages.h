#pragma once
// The shop's pages in the menu scene: the character, weapon and vehicle pages with their tables
// (names, figures, prices) and the showrooms behind them.
namespace kestrel::engine {
class GameObject;
}

namespace kestrel::content {

/// Builds the three pages under the menu's canvas (each hides itself once created) and their
/// showrooms. The pages find the menu's loading overlay by its name, "Loadingset", when the menu
/// built it first.
void buildShopPages(engine::GameObject* canvas);

}  // namespace kestrel::content
