#pragma once
// A mesh the renderer can draw: MeshData plus its GPU buffers, uploaded on first draw and again
// after EditData() (trails and particles rebuild theirs every frame: mark them dynamic).
#include <cstdint>
#include <memory>

#include "engine/render/MeshData.hpp"

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(MeshData data, bool dynamic = false);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const MeshData& Data() const { return data_; }
  // Changing the data through this reference re-uploads it on the next draw.
  MeshData& EditData();
  void SetData(MeshData data);
  const Bounds& LocalBounds() const { return bounds_; }
  size_t TriangleCount() const { return data_.TriangleCount(); }
  bool Dynamic() const { return dynamic_; }
  // Changes whenever the data may have changed; no two meshes share one.
  uint64_t Revision() const { return revision_; }

  // Binds the vertex array, uploading first if needed; needs a current context. False when the
  // mesh is empty or the upload failed.
  bool Bind() const;
  size_t IndexCount() const { return data_.indices.size(); }

 private:
  void ReleaseGpu() const;
  MeshData data_;
  Bounds bounds_;
  bool dynamic_ = false;
  mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  mutable unsigned generation_ = 0;
  mutable bool dirty_ = true;
  uint64_t revision_ = 0;
  mutable size_t vboBytes_ = 0, iboBytes_ = 0;
};

}  // namespace engine
