#pragma once
// Coins owed to the player and not yet paid. A reward that is earned now but paid later (the
// rating, sharing and social rewards after their 2-second wait, the welcome gift until its claim)
// is written here in the same store transaction as the flag that records it was earned; paying it
// adds the coins and strikes the entry in one transaction. So a game closed or killed at any point
// pays each reward exactly once: in this run, or at the next start (settleAll), never twice.
#include <functional>
#include <string_view>
#include <vector>

namespace kestrel {

enum class RewardDescType;

class RewardLedger {
public:
    /// Saved key of the owed entries: "coins:description" joined by ','.
    static constexpr std::string_view kKey = "PendingRewardCoins";

    struct Entry {
        int coins = 0;
        RewardDescType desc{};
    };

    /// Adds an owed entry (joining the caller's store transaction, if one is open).
    static void owe(int coins, RewardDescType desc);
    /// Pays one owed entry equal to (coins, desc) and strikes it, in one transaction. False (and
    /// nothing paid) when no such entry is owed.
    static bool settle(int coins, RewardDescType desc);
    /// Pays every owed entry (at start-up); returns what was paid.
    static std::vector<Entry> settleAll();
    /// The owed entries; entries that cannot be read are left out (and dropped at the next write).
    static std::vector<Entry> owed();

    /// Test hook: called with "owed", "paying" (inside the payment's transaction) and "paid".
    static inline std::function<void(std::string_view)> onStep;
};

}  // namespace kestrel
