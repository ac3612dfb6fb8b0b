#pragma once
// The system clipboard. Text copied is also kept in the process, so headless runs and tests can
// read back what the game copied.
#include <string>
#include <string_view>

namespace kestrel::engine {

class Clipboard {
public:
    /// Puts text on the clipboard (the window's, when one is open). False when the system refused it.
    static bool setText(std::string_view text);
    /// The text last copied by this process.
    static const std::string& text();
};

}  // namespace kestrel::engine
