/*
 * Checks a component that strips the player's gun models down to one kept child each and gathers
 * what it took off under a separate object. The fixture raises a request flag, steps one frame and
 * expects the flag to be lowered again, so a pass is complete when run() returns. The test first
 * lets frames go by with no request, then upsets two slots on purpose, makes a pass and compares
 * child names with the filter's own slot table. A second pass must move nothing more.
 */
#include "game/player/Playercontrol.h"
#include "game/weapons/Weaponfilter.h"
#include "tests/support/PlayerFixture.h"

#include <string>
#include <vector>

namespace kestrel::testing {
namespace {

using namespace engine;

std::vector<std::string> childNames(const Transform& t) {
    std::vector<std::string> names;
    for (const Transform* c : t.children()) names.push_back(c->gameObject().name());
    return names;
}

// The player's own gun models, as the prefab builds them.
class WeaponfilterTest : public PlayerTest {
protected:
    Weaponfilter& filter() {
        return *player().transform().find("Weaponfilter")->gameObject().getComponent<Weaponfilter>();
    }
    void run() {
        // The flag is the request. The filter acts on it in the next frame and lowers it itself,
        // so a flag still up afterwards means no pass was made.
        filter().Removenowval = true;
        frames(1);
        EXPECT_FALSE(filter().Removenowval);
    }
    Transform& spineModel(int slot) { return *player().Gunsatspine[std::size_t(slot)]->transform().child(0); }
    Transform& zoomModel(int slot) { return *player().Allassaultgunszoom[std::size_t(slot)]->transform().child(0); }
};

TEST_F(WeaponfilterTest, IdleInPlayAndEveryHandledModelKeepsOnlyItsMeshTwiceOver) {
    const std::size_t removedBefore = filter().Removeditems->transform().children().size();
    frames(5);
    EXPECT_EQ(filter().Removeditems->transform().children().size(), removedBefore);  // nothing unless asked
    // Starting from zero, whatever is found here later was put there by a pass.
    ASSERT_EQ(removedBefore, 0u);

    // An odd first child on one back model; a missing hand model in another slot.
    spineModel(4).gameObject().setName("Somethingelse");
    // Only the model's name changes, so an equal child count afterwards shows that the filter
    // passed it over.
    const std::size_t oddMeshes = spineModel(4).children().size();
    player().Gunsinhands[3] = nullptr;
    const std::vector<std::string> slotZero = childNames(spineModel(0));

    run();
    const std::size_t removed = filter().Removeditems->transform().children().size();
    EXPECT_GT(removed, 0u);
    for (const Weaponfilter::Slot& slot : Weaponfilter::kSlots) {
        SCOPED_TRACE(slot.slot);
        // Comparing with a list of one name checks both that the kept child is there and that
        // nothing else is left beside it.
        const std::vector<std::string> kept{std::string(slot.kept)};
        if (slot.slot == 4) {
            EXPECT_EQ(spineModel(4).children().size(), oddMeshes);  // left as it was
        } else {
            EXPECT_EQ(childNames(spineModel(slot.slot)), kept);
        }
        EXPECT_EQ(childNames(zoomModel(slot.slot)), kept);
        // Slot 3 has no hand model now, so this check is skipped there, while its back and zoom
        // models must still be filtered.
        if (GameObject* hands = player().Gunsinhands[std::size_t(slot.slot)].get()) {
            EXPECT_EQ(childNames(hands->transform()), kept);
        }
        EXPECT_FALSE(player().Gunsatspine[std::size_t(slot.slot)]->activeSelf());
        EXPECT_FALSE(player().Allassaultgunszoom[std::size_t(slot.slot)]->activeSelf());
        EXPECT_FALSE(player().Allguns[std::size_t(slot.slot)]->activeSelf());
    }
    EXPECT_EQ(childNames(spineModel(0)), slotZero);  // slot 0 is not handled

    run();
    // The models are already reduced, so the count of removed items must not grow.
    EXPECT_EQ(filter().Removeditems->transform().children().size(), removed);
}

}  // namespace
}  // namespace kestrel::testing
