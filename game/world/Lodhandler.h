#pragma once
// Developer tool for the level-of-detail groups and the shaders of the loaded scenes. Each flag
// asks for one operation on the next frame and is cleared when it is done; several set together
// run in the order they are declared.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace kestrel {

class Lodhandler : public engine::Component {
public:
    /// Objects carrying a LOD group.
    std::vector<engine::Ref<engine::GameObject>> Alllodobjects;
    /// Shader names, one per material slot of every renderer (duplicates kept).
    std::vector<std::string> Allshaders;
    /// Entries of Allshaders whose name contains "Standard".
    std::vector<std::string> Allstandardshaders;

    /// Refills Alllodobjects with the object of every active LOD group.
    bool Getallobjectsnow = false;
    /// Switch the LOD groups of Alllodobjects off / on.
    bool Disablelods = false;
    bool Enablelods = false;
    /// Appends the shader of every material of every active renderer to Allshaders.
    bool Getshadersnow = false;
    /// Rebuilds Allstandardshaders from Allshaders.
    bool Checforshaders = false;
    /// Replaces every entry of Allstandardshaders (the list only, not the materials) by the mobile one.
    bool Changeshader = false;

    static constexpr const char* kMobileShader = "Mobile/Diffuse";

    void Update() override;

private:
    void setLods(bool on);
};

}  // namespace kestrel
