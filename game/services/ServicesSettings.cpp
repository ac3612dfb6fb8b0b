/*
 * Holds the host address in one static string that setServicesHost writes and servicesHost and
 * servicesUrl read. The address is checked only on its way in, so readServicesHostFile returns its
 * line unchecked and the line has to pass through setServicesHost to take effect.
 */
#include "game/services/ServicesSettings.h"

#include "engine/core/Log.h"

#include <fstream>

namespace kestrel {

namespace {

std::string& host() {
    static std::string value;
    return value;
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Blank text has no first character to keep, so it ends here before the length is worked out.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

const std::string& servicesHost() { return host(); }

bool setServicesHost(std::string_view url) {
    url = trim(url);
    // Cleared before the checks, so a refused address also drops the host set earlier.
    host().clear();
    if (url.empty()) return true;
    constexpr std::string_view scheme = "https://";
    // The comparison is case-sensitive, and the scheme with nothing after it is refused too.
    const bool https = url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme;
    if (!https || url.size() > 2048 || url.find_first_of(" \t\r\n") != std::string_view::npos) {
        engine::Log::warning("services host refused (only an https:// address is used): {}", url.substr(0, 200));
        return false;
    }
    while (!url.empty() && url.back() == '/') url.remove_suffix(1);
    host() = std::string(url);
    return true;
}

std::string readServicesHostFile(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) return {};
    std::ifstream in(dataDir / std::string(kServicesHostFile));
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    // getline leaves the carriage return of a CRLF line in place; trim takes it off.
    return std::string(trim(line));
}

std::string servicesUrl(std::string_view file) {
    if (host().empty()) return {};
    return host() + "/" + std::string(kServicesFolder) + "/" + std::string(file);
}

}  // namespace kestrel
