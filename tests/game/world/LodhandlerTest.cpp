/*
 * Drives a tool component through its boolean switches: a test sets a flag, runs one frame, then
 * checks that the flag has cleared itself and what the action left behind. The fixture's scene has
 * a plain renderer, an object with two detail levels, a group without levels and a hidden object
 * that must not be found. The shader steps feed one another: gathering fills one list, picking
 * filters it into a second, and renaming overwrites that second list.
 */
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/world/Lodhandler.h"
#include "tests/support/GameFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;
using Names = std::vector<std::string>;

class LodhandlerTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto standard = std::make_shared<Material>(Material{"Standard"});
        auto glossy = std::make_shared<Material>(Material{"Standard (Specular)"});
        auto unlit = std::make_shared<Material>(Material{"Unlit"});

        rock = GameObject::create("Rock");
        rock->addComponent<Renderer>()->materials = {standard, unlit};

        tree = GameObject::create("Tree");
        GameObject* near = GameObject::create("TreeNear", &tree->transform());
        GameObject* far = GameObject::create("TreeFar", &tree->transform());
        Renderer* nearRenderer = near->addComponent<Renderer>();
        nearRenderer->materials = {glossy};
        Renderer* farRenderer = far->addComponent<Renderer>();
        farRenderer->materials = {standard, nullptr};  // an empty slot adds nothing
        treeLods = tree->addComponent<LODGroup>();
        treeLods->lods = {{0.5f, {nearRenderer}}, {0.1f, {farRenderer}}};

        house = GameObject::create("House");
        houseLods = house->addComponent<LODGroup>();

        // Hidden objects are not in the scene's lists.
        GameObject* hidden = GameObject::create("Hidden");
        hidden->addComponent<Renderer>()->materials = {standard};
        hidden->addComponent<LODGroup>();
        hidden->setActive(false);

        tool = GameObject::create("Tools")->addComponent<Lodhandler>();
        frames(1);
    }

    GameObject* rock = nullptr;
    GameObject* tree = nullptr;
    GameObject* house = nullptr;
    LODGroup* treeLods = nullptr;
    LODGroup* houseLods = nullptr;
    Lodhandler* tool = nullptr;
};

TEST_F(LodhandlerTest, CollectsTheLodGroupsAndSwitchesThem) {
    tool->Alllodobjects.emplace_back(rock);  // replaced, not kept
    tool->Getallobjectsnow = true;
    frames(1);
    EXPECT_FALSE(tool->Getallobjectsnow);
    ASSERT_EQ(tool->Alllodobjects.size(), 2u);
    // The order is that of creation, tree before house, and the hidden object's group is absent.
    EXPECT_EQ(tool->Alllodobjects[0].get(), tree);
    EXPECT_EQ(tool->Alllodobjects[1].get(), house);

    struct Row {
        // A pointer to member lets one loop body set and read back a different flag for each row.
        bool Lodhandler::*flag;
        bool on;
    };
    // Disabling comes first so that the enabling row has a real change to make.
    const Row rows[] = {{&Lodhandler::Disablelods, false}, {&Lodhandler::Enablelods, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.on);
        tool->*row.flag = true;
        frames(1);
        EXPECT_FALSE(tool->*row.flag);
        EXPECT_EQ(treeLods->enabled(), row.on);
        EXPECT_EQ(houseLods->enabled(), row.on);
    }
    // The renderers of the levels keep their own switches.
    for (const LOD& lod : treeLods->lods) {
        for (const Ref<Renderer>& r : lod.renderers) EXPECT_TRUE(r->enabled());
    }
}

TEST_F(LodhandlerTest, ListsShadersPicksTheStandardOnesAndRenamesTheList) {
    tool->Getshadersnow = true;
    frames(1);
    EXPECT_FALSE(tool->Getshadersnow);
    // Names follow the renderers' creation order and then their material slots: two from the rock,
    // one from the near level, one from the far level. The empty slot and the hidden renderer add
    // nothing.
    const Names all = {"Standard", "Unlit", "Standard (Specular)", "Standard"};
    EXPECT_EQ(tool->Allshaders, all);

    // A second gathering appends again: duplicates are kept.
    tool->Getshadersnow = true;
    frames(1);
    EXPECT_EQ(tool->Allshaders.size(), 8u);

    // Unlike gathering, picking starts afresh: this seeded name must be gone afterwards.
    tool->Allstandardshaders = {"Stale"};
    tool->Checforshaders = true;
    frames(1);
    EXPECT_FALSE(tool->Checforshaders);
    // Two gatherings gave eight names; dropping the two "Unlit" leaves six, in their original
    // order and with duplicates. "Standard (Specular)" counts as a standard shader too.
    EXPECT_EQ(tool->Allstandardshaders,
              (Names{"Standard", "Standard (Specular)", "Standard", "Standard", "Standard (Specular)", "Standard"}));

    tool->Changeshader = true;
    frames(1);
    EXPECT_FALSE(tool->Changeshader);
    EXPECT_EQ(tool->Allstandardshaders, Names(6, "Mobile/Diffuse"));
    // Only the list changes: the materials keep their shaders.
    EXPECT_EQ(rock->getComponent<Renderer>()->material()->shader, "Standard");
    // The gathered list is separate from the picked one, so renaming leaves it untouched.
    EXPECT_EQ(tool->Allshaders.front(), "Standard");
}

// The result depends on the order gather, pick, rename. Picking before gathering would find an
// empty list, and renaming before picking would leave the original names in place. Four names are
// gathered, "Unlit" is dropped, and the remaining three are renamed.
TEST_F(LodhandlerTest, FlagsSetTogetherRunInTheirOrderInOneFrame) {
    tool->Getshadersnow = true;
    tool->Checforshaders = true;
    tool->Changeshader = true;
    frames(1);
    EXPECT_EQ(tool->Allshaders.size(), 4u);
    EXPECT_EQ(tool->Allstandardshaders, Names(3, "Mobile/Diffuse"));
}

}  // namespace
}  // namespace kestrel
