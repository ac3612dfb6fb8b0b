#pragma once
// Opening links with the system's handler. Every link the game opens goes through openLink, which
// lets only two kinds pass: https: links with a host, and the store's own scheme for an app's page
// (market://details?id=<app id>), which the desktop opens as the store's https page for that id.
// Links that come from settings or remote documents are checked before they reach the opener.
#include <functional>
#include <string>
#include <string_view>

namespace kestrel::engine {

enum class LinkCheck { Ok, Empty, TooLong, ControlCharacter, BadScheme, NoHost };

/// Longest link accepted, in bytes.
inline constexpr std::size_t kMaxLinkLength = 2048;

/// Whether url may be opened: https: with a host, or market://details?id= and an app id.
LinkCheck checkLink(std::string_view url);
/// A short English reason for the log ("ok", "empty", "longer than 2048 characters", ...).
std::string_view linkCheckText(LinkCheck check);
/// The address the system opener is given for an allowed link: the link itself, or for a store
/// link the store's https page of the same app id. Empty when the link is refused.
std::string desktopLink(std::string_view url);

/// Opens url with the system's handler (xdg-open, started without a shell). False when the link is
/// refused or no handler could be started; the caller tells the player (a toast).
bool openLink(std::string_view url);

/// Replaces the system opener (tests, headless runs): it receives the desktop link and says whether
/// it opened. An empty function restores the system opener. Returns the previous replacement.
using LinkOpener = std::function<bool(const std::string&)>;
LinkOpener setLinkOpener(LinkOpener opener);

}  // namespace kestrel::engine
