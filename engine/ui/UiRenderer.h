#pragma once
// Draws the UI over the 3D scene with OpenGL: every active root canvas in sort order (lower
// first, equal ones in hierarchy order), and inside each its active graphics depth-first in
// hierarchy order, so later siblings and children land on top - the order the event system
// takes presses in. Images are coloured quads, textured when they have a picture, cut by their
// fill; texts come from glyph atlases of DejaVu Sans (regular and bold) with a dark shadow for
// reading over the world. Graphics on a held button draw darker. Input fields draw their line
// (no shadow: they sit on their own background) and, while shown, the caret.
//
// Quads are gathered into one vertex buffer a frame and drawn in runs that share one texture, a
// picture or a glyph atlas: plain colour quads never break a run.
//
// init and render need the window's GL context current; destroy the renderer before the context.
#include "engine/math/Math.h"
#include "engine/ui/Layout.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine {

class Font;
struct GlyphQuad;

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Builds the shader and buffers and loads the fonts; false with the reason in `error`.
    bool init(std::string& error);
    /// Draws the current engine's UI onto a drawable of that size (pixels). Nothing before init.
    void render(int width, int height);
    /// Draw calls the last render issued.
    int drawCalls() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The triangles (three corners each, screen pixels) of a Radial360 fill over `rect`: a fan
/// from the centre, starting at 12 o'clock and running clockwise over `amount` of the turn
/// (0..1). The fan follows the rect's edges, one triangle per eighth of a turn or part of one,
/// so a full fill covers the whole rect.
std::vector<Vec2> radialFillTriangles(const Rect& rect, float amount);

/// An input field's line in `inner` (screen pixels): `text` left-aligned and cut at inner's
/// sides, moved left just enough to keep the caret (a byte offset into `text`) inside. Appends
/// the visible glyphs to `out` and returns the caret's rect: `caretWidth` wide, a line high and
/// centred as the line is.
Rect layoutFieldLine(Font& font, std::string_view text, std::size_t caret, const Rect& inner, float pixelSize,
                     float caretWidth, std::vector<GlyphQuad>& out);

}  // namespace kestrel::engine
