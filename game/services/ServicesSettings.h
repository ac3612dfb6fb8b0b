#pragma once
// Settings of the services layer that are not scene values: the static file host the remote
// documents come from, and the app's own package identifier. With no host set nothing is ever
// fetched and the values built into the scenes stay in force.
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrel {

/// The app's package identifier: names this app's element in the menu-ad document and its store page.
inline constexpr std::string_view kAppPackageId = "com.kestrel.battleroyale";
/// The folder of the host that holds the documents.
inline constexpr std::string_view kServicesFolder = "ads2018";
/// The file in the data directory that may hold the host's address (one line).
inline constexpr std::string_view kServicesHostFile = "services-host";

/// The host's address ("https://host[:port][/path]"); empty when none is set.
const std::string& servicesHost();
/// Sets the host; anything but an https:// address is refused with a warning and leaves none set.
/// Returns whether it was taken.
bool setServicesHost(std::string_view url);
/// The first line of `<dataDir>/services-host` (spaces trimmed); empty when there is no such file.
std::string readServicesHostFile(const std::filesystem::path& dataDir);
/// The address of a file of the documents' folder on the host; empty with no host.
std::string servicesUrl(std::string_view file);

}  // namespace kestrel
