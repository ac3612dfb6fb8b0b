#pragma once
// Names the bots wear in the match roster and kill feed.

#include <string>

namespace kestrel::content {

/// The built-in bot nickname list: 379 names separated by line feeds.
const std::string& onlinePlayerNamesList();

}  // namespace kestrel::content
