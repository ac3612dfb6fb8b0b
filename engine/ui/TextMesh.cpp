/*
 * Keeps one shared list of enabled text meshes, each storing its own index so that removal needs
 * no search.
 */
#include "engine/ui/TextMesh.h"

namespace kestrel::engine {

namespace {

std::vector<TextMesh*>& registry() {
    static std::vector<TextMesh*> all;
    return all;
}

}  // namespace

TextMesh::~TextMesh() { unlist(); }

void TextMesh::OnEnable() {
    if (listed_ != kNotListed) return;
    listed_ = registry().size();
    registry().push_back(this);
}

void TextMesh::OnDisable() { unlist(); }

void TextMesh::unlist() {
    if (listed_ == kNotListed) return;
    std::vector<TextMesh*>& all = registry();
    // The last entry fills the gap and takes over its index; listed_ must be cleared after this,
    // since the two may be the same mesh.
    all[listed_] = all.back();
    all[listed_]->listed_ = listed_;
    all.pop_back();
    listed_ = kNotListed;
}

const std::vector<TextMesh*>& TextMesh::enabledTextMeshes() { return registry(); }

}  // namespace kestrel::engine
