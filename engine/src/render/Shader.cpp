/*
 * Compiles and links a pair of GLSL sources into one GL program and sends its uniforms, skipping
 * values the program already holds. Build comes first, then Use, then the setters, since glUniform
 * calls write to whichever program is current. Names become locations through two caches, and
 * Changed compares a value with the bytes last sent to that location. A successful Build empties
 * all three stores, because locations and uniform values belong to one linked program.
 */
#include "engine/render/Shader.hpp"

#include <cstring>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GraphicsDevice.hpp"
#include "render/Gl.hpp"
#include "render/GlState.hpp"

namespace engine {

namespace {
// Returns 0 on failure, with the driver's message appended to log if one was given and no shader
// object left behind.
GLuint Compile(GLenum type, const std::string& src, std::string* log) {
  GLuint s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra zero byte keeps the buffer terminated and non-empty even if the reported length is
    // 0.
    std::vector<char> buf(len + 1, 0);
    glGetShaderInfoLog(s, len, nullptr, buf.data());
    if (log) *log += std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + buf.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
  // A program from an earlier context went with it, and its number may now name another object, so
  // only a matching generation is deleted.
  if (program_ && generation_ == GlContextGeneration()) {
    glDeleteProgram(program_);
    gl::State::Get().Deleted(gl::State::Object::Program, program_);
  }
}

bool ShaderProgram::Build(const std::string& vs, const std::string& fs, std::string* log) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, log);
  GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, log) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  // Bindings take effect at the next link, so they must come before it; a layout(location) in the
  // source overrides them.
  glBindAttribLocation(p, 0, "a_Position");
  glBindAttribLocation(p, 1, "a_Normal");
  glBindAttribLocation(p, 2, "a_Uv");
  glBindAttribLocation(p, 3, "a_Color");
  glLinkProgram(p);
  // Attached shaders are only marked here and go when the program does.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(len + 1, 0);
    glGetProgramInfoLog(p, len, nullptr, buf.data());
    if (log) *log += std::string("link: ") + buf.data();
    glDeleteProgram(p);
    return false;
  }
  program_ = p;
  generation_ = GlContextGeneration();
  locations_.clear();
  byAddress_.clear();
  sent_.clear();
  return true;
}

void ShaderProgram::Use() const { gl::State::Get().UseProgram(program_); }

int ShaderProgram::Location(const std::string& name) const {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(program_, name.c_str());
  // A -1 is kept too, so an absent uniform is asked for once.
  locations_.emplace(name, loc);
  return loc;
}

int ShaderProgram::Location(const char* name) const {
  // The address finds a literal without building a string; the text is compared as well, since a
  // buffer may be refilled at the same address.
  for (const Named& n : byAddress_)
    if (n.address == name && n.text == name) return n.location;
  std::string text(name);
  const int loc = Location(text);
  // A handful of literal names per program; anything past that is not worth a longer scan.
  if (byAddress_.size() < 32) byAddress_.push_back({name, std::move(text), loc});
  return loc;
}

// Also records the value as sent, so a caller that gets true must upload it. Setting the same vec2
// twice uploads once: the second memcmp finds equal bytes.
bool ShaderProgram::Changed(int location, const void* value, size_t bytes) const {
  if (location < 0) return false;
  if (static_cast<size_t>(location) >= sent_.size()) sent_.resize(location + 1);
  Sent& s = sent_[location];
  if (s.known && std::memcmp(s.bytes, value, bytes) == 0) return false;
  s.known = true;
  std::memcpy(s.bytes, value, bytes);
  ++gl::Counted().uniformUploads;
  return true;
}

void ShaderProgram::SetInt(int l, int v) const {
  if (Changed(l, &v, sizeof v)) glUniform1i(l, v);
}
void ShaderProgram::SetFloat(int l, float v) const {
  if (Changed(l, &v, sizeof v)) glUniform1f(l, v);
}
void ShaderProgram::SetVec2(int l, const glm::vec2& v) const {
  if (Changed(l, &v, sizeof v)) glUniform2fv(l, 1, glm::value_ptr(v));
}
void ShaderProgram::SetVec3(int l, const glm::vec3& v) const {
  if (Changed(l, &v, sizeof v)) glUniform3fv(l, 1, glm::value_ptr(v));
}
void ShaderProgram::SetVec4(int l, const glm::vec4& v) const {
  if (Changed(l, &v, sizeof v)) glUniform4fv(l, 1, glm::value_ptr(v));
}
void ShaderProgram::SetMat3(int l, const glm::mat3& m) const {
  if (Changed(l, &m, sizeof m)) glUniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::SetMat4(int l, const glm::mat4& m) const {
  if (Changed(l, &m, sizeof m)) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
