/*
 * Polls the request flags each frame, and later steps work on what earlier ones gathered: groups
 * are collected before they are switched, and shader names are gathered, then filtered, then
 * replaced. Setting the flags together therefore makes one complete pass.
 */
#include "game/world/Lodhandler.h"

#include "engine/render/LODGroup.h"
#include "engine/render/Renderer.h"

namespace kestrel {

using namespace engine;

void Lodhandler::Update() {
    if (Getallobjectsnow) {
        Getallobjectsnow = false;
        Alllodobjects.clear();
        for (LODGroup* group : GameObject::findObjectsOfType<LODGroup>())
            Alllodobjects.emplace_back(&group->gameObject());
    }
    if (Disablelods) {
        Disablelods = false;
        setLods(false);
    }
    // Comes after the disabling, so with both flags set the groups end up on.
    if (Enablelods) {
        Enablelods = false;
        setLods(true);
    }
    if (Getshadersnow) {
        Getshadersnow = false;
        for (Renderer* renderer : GameObject::findObjectsOfType<Renderer>()) {
            for (const MaterialPtr& m : renderer->materials) {
                // Allshaders is not cleared first, so asking twice lists the same slots twice.
                if (m) Allshaders.push_back(m->shader);
            }
        }
    }
    if (Checforshaders) {
        Checforshaders = false;
        Allstandardshaders.clear();
        for (const std::string& name : Allshaders) {
            if (name.find("Standard") != std::string::npos) Allstandardshaders.push_back(name);
        }
    }
    if (Changeshader) {
        Changeshader = false;
        for (std::string& name : Allstandardshaders) name = kMobileShader;
    }
}

void Lodhandler::setLods(bool on) {
    for (const Ref<GameObject>& ref : Alllodobjects) {
        GameObject* g = ref.get();
        if (!g) continue;
        for (LODGroup* group : g->getComponents<LODGroup>()) group->setEnabled(on);
    }
}

}  // namespace kestrel
