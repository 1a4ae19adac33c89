#pragma once
// A linked GL program with uniforms set by name (locations cached; a value equal to the one the
// program already holds is not sent again). Attribute slots are fixed:
// 0 position, 1 normal, 2 uv, 3 colour.
#include <string>
#include <unordered_map>
#include <vector>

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
  // Sends `count` floats (or an int's bits) to `location` unless that exact value is there.
  bool Changed(int location, const void* value, size_t bytes) const;

  unsigned program_ = 0;
  unsigned generation_ = 0;
  mutable std::unordered_map<std::string, int> locations_;
  // The last value sent to each location: a program keeps its uniforms, so setting the same
  // value again (every material switch does) is not sent.
  struct Sent {
    bool known = false;
    unsigned char bytes[64];
  };
  mutable std::vector<Sent> sent_;
};

}  // namespace engine
