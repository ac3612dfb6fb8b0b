#pragma once
// The remote configuration reader: at start it fetches the common document and the menu-ad
// document (the two routines run side by side) and copies what they hold into AdManager and the
// notification controller, then fetches the menu-ad picture and, one after another, the
// cross-promotion pictures. Every value not read keeps the one built into the scene.
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kestrel {

class XMLReader : public engine::Component {
public:
    static inline XMLReader* instance = nullptr;
    /// Whether the welcome gift page is on screen (the menu then waits for it); none: not showing.
    static inline std::function<bool()> WelcomeGiftShowing;

    /// Next cross-promotion picture to fetch.
    int NextMGIndex = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Parses a common document and copies what was parsed (also what the fetch does with the body).
    void readCommonDocument(std::string_view text);
    /// Parses a menu-ad document and copies what was parsed.
    void readMenuAdDocument(std::string_view text);
    /// Copy the values of the parsed common / menu-ad document.
    void ReadAllCommonXmlData();
    void ReadMenuAdXmlData();
    /// Fetches one cross-promotion picture, then starts the next.
    engine::Routine DownloadImg(std::string url, int Index);
    /// Fetches the menu-ad picture.
    engine::Routine LoadMenuAd();
    /// Index of another entry with the same picture link whose picture is loaded, or -1.
    int IsFoundMGLink(int Index) const;

    XMLReader();
    ~XMLReader() override;

private:
    engine::Routine fetchCommon();
    engine::Routine fetchMenuAd();
    bool parse(std::string_view text, bool menuAd);
    void readMoreGames();

    struct Documents;
    std::unique_ptr<Documents> docs_;
};

}  // namespace kestrel
