#pragma once
// A linked GL program with uniforms set by name (locations cached). Attribute slots are fixed:
// 0 position, 1 normal, 2 uv, 3 colour.
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure the driver's log is in `log` and the program stays unusable.
  bool Build(const std::string& vertexSource, const std::string& fragmentSource, std::string* log);
  bool Valid() const { return program_ != 0; }
  void Use() const;
  unsigned Handle() const { return program_; }

  // -1 when the program has no such active uniform (setting it is then a no-op).
  int Location(const std::string& name) const;
  void SetInt(const std::string& name, int v) const;
  void SetFloat(const std::string& name, float v) const;
  void SetVec2(const std::string& name, const glm::vec2& v) const;
  void SetVec3(const std::string& name, const glm::vec3& v) const;
  void SetVec4(const std::string& name, const glm::vec4& v) const;
  void SetMat3(const std::string& name, const glm::mat3& m) const;
  void SetMat4(const std::string& name, const glm::mat4& m) const;

 private:
  unsigned program_ = 0;
  unsigned generation_ = 0;
  mutable std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
