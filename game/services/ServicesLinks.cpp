/*
 * Sends a link to the replaceable opener when one is set, else to AdManager::OpenLinkOrToast;
 * setting an empty function brings that default back.
 */
#include "game/services/ServicesLinks.h"

#include "game/services/AdManager.h"

#include "engine/core/Log.h"

#include <string>

namespace kestrel {

namespace {

std::function<bool(std::string_view)>& opener() {
    static std::function<bool(std::string_view)> f;
    return f;
}

}  // namespace

bool openServicesLink(std::string_view url) {
    if (opener()) return opener()(url);
    return AdManager::OpenLinkOrToast(url);
}

void setServicesLinkOpener(std::function<bool(std::string_view)> f) { opener() = std::move(f); }

}  // namespace kestrel
