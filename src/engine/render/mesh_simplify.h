// Simplified stand-ins for distant models (the lower quality levels draw them past
// QualitySettings::simplify_distance).
//
// Vertex clustering: the mesh's bounding box is cut into `cells` cells along its longest side
// (cubes); every vertex in a cell moves to the cell's mean (position, normal and texture
// coordinates), and triangles whose corners fall
// into fewer than three cells disappear. Silhouettes keep their size and colour at a distance
// where the removed detail spans a pixel or two.
#pragma once

#include "engine/render/mesh.h"

namespace engine {

// The simplified mesh, or nullptr when simplifying would not remove at least a quarter of
// the triangles (small models are drawn as they are).
MeshRef SimplifyMesh(const Mesh& mesh, int cells = 8);

}  // namespace engine
