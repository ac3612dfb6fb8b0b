/*
 * Decides whether a link may be opened, rewrites it for the desktop and hands it to an opener.
 * openLink runs the sequence: checkLink sorts the url into a LinkCheck, desktopLink turns a store
 * link into a web address, and the result goes to the replacement opener if one is set, else to
 * xdg-open in a child process.
 */
#include "engine/platform/Links.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

extern char** environ;

namespace kestrel::engine {

namespace {

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kStore = "market://details?id=";
constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";

LinkOpener& replacement() {
    static LinkOpener opener;
    return opener;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// An app id as stores write them: letters, digits, '_' and '.'.
bool appId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// The host of "https://[user@]host[:port][/...]": empty when there is none.
std::string_view hostOf(std::string_view url) {
    std::string_view rest = url.substr(kHttps.size());
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The authority was cut off first, so an '@' in a path or query can't be taken for the end of
    // a user name.
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {  // an IPv6 literal
        std::size_t close = authority.find(']');
        // The literal's own colons would end the host too early below. For "[::1]:80" close is 4,
        // so the 3 characters "::1" are returned; "[]" gives an empty host.
        return close == std::string_view::npos ? std::string_view{} : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

// Starts xdg-open on the link, no shell between, and reaps it on a thread of its own (it may keep
// running as long as the browser it starts).
bool systemOpen(const std::string& link) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
        Log::warning("No display to open a link on: {}", link);
        return false;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(link.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::warning("No handler could open the link {}: xdg-open: {}", link, std::strerror(rc));
        return false;
    }
    // pid and link are captured by copy because the detached thread outlives this call. Without
    // the wait the ended child would stay a zombie.
    std::thread([pid, link] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Log::warning("xdg-open could not open {} (status {})", link, status);
    }).detach();
    // True means only that the child started; a later failure shows up just in the log.
    return true;
}

}  // namespace

LinkCheck checkLink(std::string_view url) {
    if (url.empty()) return LinkCheck::Empty;
    if (url.size() > kMaxLinkLength) return LinkCheck::TooLong;
    for (char c : url) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fall under 0x20; as
        // unsigned they pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return LinkCheck::ControlCharacter;
    }
    if (startsWithNoCase(url, kHttps)) return hostOf(url).empty() ? LinkCheck::NoHost : LinkCheck::Ok;
    if (startsWithNoCase(url, "market:")) {
        if (!startsWithNoCase(url, kStore)) return LinkCheck::BadScheme;
        return appId(url.substr(kStore.size())) ? LinkCheck::Ok : LinkCheck::NoHost;
    }
    return LinkCheck::BadScheme;
}

std::string_view linkCheckText(LinkCheck check) {
    switch (check) {
        case LinkCheck::Ok: return "ok";
        case LinkCheck::Empty: return "empty";
        case LinkCheck::TooLong: return "longer than 2048 characters";
        case LinkCheck::ControlCharacter: return "holds a control character";
        case LinkCheck::BadScheme: return "neither an https: link nor a store page";
        case LinkCheck::NoHost: return "has no host";
    }
    return "unknown";
}

std::string desktopLink(std::string_view url) {
    if (checkLink(url) != LinkCheck::Ok) return {};
    // The id needs no escaping, as checkLink let through only letters, digits, '_' and '.'.
    if (startsWithNoCase(url, kStore)) return std::string(kStorePage) + std::string(url.substr(kStore.size()));
    return std::string(url);
}

bool openLink(std::string_view url) {
    if (LinkCheck check = checkLink(url); check != LinkCheck::Ok) {
        // The link may be anything a document held: log it only in its escaped, cut-short form.
        Log::warning("Link refused ({}): {}", linkCheckText(check), url.substr(0, 200));
        return false;
    }
    const std::string link = desktopLink(url);
    Log::info("Opening link {}", link);
    if (const LinkOpener& opener = replacement()) return opener(link);
    return systemOpen(link);
}

LinkOpener setLinkOpener(LinkOpener opener) { return std::exchange(replacement(), std::move(opener)); }

}  // namespace kestrel::engine
