/*
 * Keeps a mesh's data on the CPU and copies it to OpenGL only when it is next bound. SetData and
 * EditData just mark the mesh dirty and give it a new revision; Bind then creates the vertex array
 * and buffers if needed, packs the vertices and uploads. The GL names belong to one context
 * generation, so after a context change they are forgotten, not deleted, and the next Bind uploads
 * again.
 */
#include "engine/render/Mesh.hpp"

#include <atomic>
#include <cstring>
#include <vector>

#include "engine/render/GraphicsDevice.hpp"
#include "render/Gl.hpp"
#include "render/GlState.hpp"

namespace engine {

namespace {
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};
// Bind passes the attribute offsets 12, 24 and 32 as plain numbers, so the struct must have no
// padding: 12 + 12 + 8 + 4 = 36.
static_assert(sizeof(Vertex) == 36);
}  // namespace

namespace {
// One counter serves all meshes, so a revision also tells two meshes apart; the first one given is
// 1.
uint64_t NextRevision() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}
}  // namespace

Mesh::Mesh(MeshData data, bool dynamic) : dynamic_(dynamic) { SetData(std::move(data)); }

Mesh::~Mesh() { ReleaseGpu(); }

// The mesh is marked dirty before the caller writes, so changes made through a kept reference
// after the next Bind need another call. Unlike SetData, this leaves bounds_ as it was.
MeshData& Mesh::EditData() {
  dirty_ = true;
  revision_ = NextRevision();
  return data_;
}

void Mesh::SetData(MeshData data) {
  data_ = std::move(data);
  bounds_ = data_.ComputeBounds();
  dirty_ = true;
  revision_ = NextRevision();
}

void Mesh::ReleaseGpu() const {
  if (vao_ && generation_ == GlContextGeneration()) {
    glDeleteVertexArrays(1, &vao_);
    // GL may give a deleted name out again, so the state tracker must hear that this one is gone.
    gl::State::Get().Deleted(gl::State::Object::VertexArray, vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
  vboBytes_ = iboBytes_ = 0;
}

bool Mesh::Bind() const {
  if (generation_ != GlContextGeneration()) {
    vao_ = vbo_ = ibo_ = 0;  // belonged to a context that is gone
    vboBytes_ = iboBytes_ = 0;
    dirty_ = true;
  }
  if (data_.Empty()) return false;
  gl::State& state = gl::State::Get();
  if (!dirty_) {
    state.BindVertexArray(vao_);
    return true;
  }
  if (!vao_) {
    generation_ = GlContextGeneration();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    state.BindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(32));
  } else {
    state.BindVertexArray(vao_);
    // The index buffer needs no bind here because the vertex array remembers it; the
    // GL_ARRAY_BUFFER binding is not part of that state.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  std::vector<Vertex> verts(data_.positions.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    Vertex& v = verts[i];
    std::memcpy(v.position, &data_.positions[i], 12);
    std::memcpy(v.normal, &data_.normals[i], 12);
    std::memcpy(v.uv, &data_.uvs[i], 8);
    // Adding 0.5 makes the cast round to nearest: 0.5 becomes 128, and 1.0 gives 255.5, which
    // still fits as 255.
    glm::vec4 c = glm::clamp(data_.colors[i], 0.0f, 1.0f) * 255.0f + 0.5f;
    for (int k = 0; k < 4; ++k) v.color[k] = static_cast<uint8_t>(c[k]);
  }
  const GLenum usage = dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  const size_t vbytes = verts.size() * sizeof(Vertex);
  const size_t ibytes = data_.indices.size() * sizeof(uint32_t);
  // Dynamic meshes keep their buffers and only grow them.
  if (vbytes > vboBytes_ || !dynamic_) {
    glBufferData(GL_ARRAY_BUFFER, vbytes, verts.data(), usage);
    vboBytes_ = vbytes;
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, verts.data());
  }
  if (ibytes > iboBytes_ || !dynamic_) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, data_.indices.data(), usage);
    iboBytes_ = ibytes;
  } else {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, data_.indices.data());
  }
  gl::Counted().uploadBytes += static_cast<int64_t>(vbytes + ibytes);
  dirty_ = false;
  return true;
}

}  // namespace engine
