#pragma once
// Draws one mesh with the first material's colour (times the vertex colours). Setting the mesh
// sets localBounds, so the visibility test works headless as well.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace kestrel::engine {

class MeshRenderer final : public Renderer {
public:
    ~MeshRenderer() override;

    void setMesh(MeshPtr mesh);
    const MeshPtr& mesh() const { return mesh_; }
    /// Sets the first material (a new one when there is none, so a shared one is never changed).
    void setColor(const Vec4& color);

    void OnEnable() override;
    void OnDisable() override;

    /// Every mesh renderer between its OnEnable and OnDisable, in the order they were enabled
    /// (order changes on removal).
    static const std::vector<MeshRenderer*>& enabledRenderers();

private:
    void unlist();
    MeshPtr mesh_;
    std::size_t listed_ = kNotListed;
    static constexpr std::size_t kNotListed = ~std::size_t(0);
};

}  // namespace kestrel::engine
