/*
 * Checks the online player names, held as one newline-separated string: which bytes it may
 * contain, how many names it has and how long they are, a few known entries, and that repeated
 * calls hand back the same object. Empty pieces survive the splitting, so a doubled newline would
 * show up as an empty name.
 */
#include "content/Nicknames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// With no newline left, end is npos and the length passed to substr reaches at least to the end,
// so the tail is kept. "a\nb" gives "a" and "b"; an empty text gives one empty string.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

bool hasEdgeSpace(const std::string& name) { return !name.empty() && (name.front() == ' ' || name.back() == ' '); }

}  // namespace

TEST(Nicknames, ListIsWellFormed) {
    const std::string& list = kestrel::content::onlinePlayerNamesList();
    ASSERT_FALSE(list.empty());
    EXPECT_NE(list.back(), '\n');
    EXPECT_EQ(list.find('\r'), std::string::npos);
    for (const char c : list) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7f)) << "byte " << int(byte);
    }

    const auto names = splitLines(list);
    ASSERT_EQ(names.size(), 379u);
    for (const auto& name : names) {
        EXPECT_FALSE(name.empty());
        EXPECT_GE(name.size(), 3u) << '"' << name << '"';
        EXPECT_LE(name.size(), 19u) << '"' << name << '"';
    }

    // The trailing space belongs to the name.
    EXPECT_EQ(names[0], "Arrow9 ");
    EXPECT_EQ(names[1], "Fate");
    EXPECT_EQ(names[2], "Shadow9");
    EXPECT_EQ(std::count_if(names.begin(), names.end(), hasEdgeSpace), 2);

    const auto contains = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_TRUE(contains("Lance"));
    EXPECT_TRUE(contains("Cyborg"));
}

TEST(Nicknames, SameStringEveryCall) {
    EXPECT_EQ(&kestrel::content::onlinePlayerNamesList(), &kestrel::content::onlinePlayerNamesList());
}
