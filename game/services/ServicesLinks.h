#pragma once
// Every link the services pages open (the menu-ad picture, the cross-promotion tiles, the store
// page of another app) goes through this one function, which hands it to the system's link
// opener behind its allow-list.
#include <functional>
#include <string_view>

namespace kestrel {

/// Opens the link; false when it was refused or nothing can open it.
bool openServicesLink(std::string_view url);
/// Replaces the opener (tests record the links); by default the system's opener, with a toast
/// when nothing could open the link.
void setServicesLinkOpener(std::function<bool(std::string_view)> opener);

}  // namespace kestrel
