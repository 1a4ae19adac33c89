#pragma once
// A linked GL program with uniforms set by name (locations cached; a value equal to the one the
// program already holds is not sent again). Attribute slots are fixed:
// 0 position, 1 normal, 2 uv, 3 colour. The renderer sets a few dozen uniforms a frame by literal
// names, so those are found by the name's address before any string is made or hashed.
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
  int Location(const char* name) const;
  void SetInt(const std::string& name, int v) const { SetInt(Location(name), v); }
  void SetFloat(const std::string& name, float v) const { SetFloat(Location(name), v); }
  void SetVec2(const std::string& name, const glm::vec2& v) const { SetVec2(Location(name), v); }
  void SetVec3(const std::string& name, const glm::vec3& v) const { SetVec3(Location(name), v); }
  void SetVec4(const std::string& name, const glm::vec4& v) const { SetVec4(Location(name), v); }
  void SetMat3(const std::string& name, const glm::mat3& m) const { SetMat3(Location(name), m); }
  void SetMat4(const std::string& name, const glm::mat4& m) const { SetMat4(Location(name), m); }
  void SetInt(const char* name, int v) const { SetInt(Location(name), v); }
  void SetFloat(const char* name, float v) const { SetFloat(Location(name), v); }
  void SetVec2(const char* name, const glm::vec2& v) const { SetVec2(Location(name), v); }
  void SetVec3(const char* name, const glm::vec3& v) const { SetVec3(Location(name), v); }
  void SetVec4(const char* name, const glm::vec4& v) const { SetVec4(Location(name), v); }
  void SetMat3(const char* name, const glm::mat3& m) const { SetMat3(Location(name), m); }
  void SetMat4(const char* name, const glm::mat4& m) const { SetMat4(Location(name), m); }
  // By location (from Location; -1 sets nothing).
  void SetInt(int location, int v) const;
  void SetFloat(int location, float v) const;
  void SetVec2(int location, const glm::vec2& v) const;
  void SetVec3(int location, const glm::vec3& v) const;
  void SetVec4(int location, const glm::vec4& v) const;
  void SetMat3(int location, const glm::mat3& m) const;
  void SetMat4(int location, const glm::mat4& m) const;

 private:
  // Sends `count` floats (or an int's bits) to `location` unless that exact value is there.
  bool Changed(int location, const void* value, size_t bytes) const;

  unsigned program_ = 0;
  unsigned generation_ = 0;
  mutable std::unordered_map<std::string, int> locations_;
  // Names already asked for by address; the text is compared too, so a name whose storage was
  // freed and reused for another is looked up again rather than trusted.
  struct Named {
    const char* address;
    std::string text;
    int location;
  };
  mutable std::vector<Named> byAddress_;
  // The last value sent to each location: a program keeps its uniforms, so setting the same
  // value again (every material switch does) is not sent.
  struct Sent {
    bool known = false;
    unsigned char bytes[64];
  };
  mutable std::vector<Sent> sent_;
};

}  // namespace engine
