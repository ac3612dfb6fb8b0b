/*
 * Pins down which links may leave the program and what is handed over when one does. The first
 * test runs checkLink over a table of addresses and expected verdicts. The second puts a recorder
 * in place of the opener behind openLink, so nothing is really opened and the strings passed on
 * can be compared.
 */
#include "engine/platform/Links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

TEST(LinksTest, CheckTable) {
    struct Row {
        std::string url;
        LinkCheck expected;
    };
    const std::vector<Row> rows = {
        {"https://example.com", LinkCheck::Ok},
        {"HTTPS://Example.com/path?q=1#top", LinkCheck::Ok},
        {"https://user@example.com:8443/", LinkCheck::Ok},
        {"https://[::1]/", LinkCheck::Ok},
        {"market://details?id=com.kestrel.game", LinkCheck::Ok},
        {"", LinkCheck::Empty},
        {"https://example.com/" + std::string(2048 - 20, 'a'), LinkCheck::Ok},  // exactly 2048
        {"https://example.com/" + std::string(2048 - 19, 'a'), LinkCheck::TooLong},
        {"https://example.com/\npath", LinkCheck::ControlCharacter},
        {"https://example.com/\x7f", LinkCheck::ControlCharacter},
        {std::string("https://exa\0mple.com", 20), LinkCheck::ControlCharacter},
        {"http://example.com", LinkCheck::BadScheme},
        {"javascript:alert(1)", LinkCheck::BadScheme},
        {"file:///etc/passwd", LinkCheck::BadScheme},
        {"www.example.com", LinkCheck::BadScheme},
        {"-https://example.com", LinkCheck::BadScheme},
        {"market://search?q=kestrel", LinkCheck::BadScheme},
        {"https://", LinkCheck::NoHost},
        {"https:///path", LinkCheck::NoHost},
        {"https://user@/path", LinkCheck::NoHost},
        {"https://:443/", LinkCheck::NoHost},
        {"https:example.com", LinkCheck::BadScheme},
        {"market://details?id=", LinkCheck::NoHost},
        {"market://details?id=com.x&url=https://evil", LinkCheck::NoHost},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url.substr(0, 60));
        EXPECT_EQ(checkLink(row.url), row.expected) << linkCheckText(checkLink(row.url));
    }
}

TEST(LinksTest, OpensOnlyAllowedLinksAndTheStoreAsItsWebPage) {
    std::vector<std::string> opened;
    // The recorder refers to the local vector, so it must be replaced before this test returns;
    // the previous opener is kept for that.
    LinkOpener previous = setLinkOpener([&](const std::string& link) {
        opened.push_back(link);
        return true;
    });
    EXPECT_TRUE(openLink("https://example.com/a"));
    EXPECT_TRUE(openLink("market://details?id=com.kestrel.game"));
    EXPECT_FALSE(openLink("http://example.com/a"));
    EXPECT_FALSE(openLink("https://example.com/\r\nb"));
    // Two entries for four calls: a refused link must not reach the opener at all.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/a",
                                                "https://play.google.com/store/apps/details?id=com.kestrel.game"}));

    // An opener that cannot open reports it to the caller.
    setLinkOpener([](const std::string&) { return false; });
    // The same link succeeded above, so this false comes from the opener's answer.
    EXPECT_FALSE(openLink("https://example.com/a"));
    setLinkOpener(std::move(previous));
}

}  // namespace
}  // namespace kestrel::engine
