/*
 * Keeps a process-wide list of enabled mesh renderers, in which each renderer remembers its own
 * index so that it can leave without a search.
 */
#include "engine/render/MeshRenderer.h"

#include <memory>

namespace kestrel::engine {

namespace {
std::vector<MeshRenderer*>& registry() {
    static std::vector<MeshRenderer*> all;
    return all;
}
}  // namespace

MeshRenderer::~MeshRenderer() { unlist(); }

void MeshRenderer::setMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    // Reads the member, since the parameter was just moved from; a null mesh gives empty bounds.
    localBounds = mesh_ ? mesh_->bounds() : Bounds{};
}

void MeshRenderer::setColor(const Vec4& color) {
    if (materials.empty() || !materials.front()) {
        if (materials.empty()) materials.emplace_back();
        materials.front() = std::make_shared<Material>();
    }
    materials.front()->color = color;
}

void MeshRenderer::OnEnable() {
    Renderer::OnEnable();
    if (listed_ != kNotListed) return;
    listed_ = registry().size();
    registry().push_back(this);
}

void MeshRenderer::OnDisable() {
    Renderer::OnDisable();
    unlist();
}

void MeshRenderer::unlist() {
    if (listed_ == kNotListed) return;
    // Swap-remove keeps enabling and disabling thousands of renderers cheap.
    std::vector<MeshRenderer*>& all = registry();
    all[listed_] = all.back();
    // The last renderer now sits in the freed slot, so its index must follow; when this one is
    // itself last, both lines change nothing.
    all[listed_]->listed_ = listed_;
    all.pop_back();
    listed_ = kNotListed;
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() { return registry(); }

}  // namespace kestrel::engine
