// A compiled and linked GLSL program with cached uniform locations. Shader bodies are written
// once in the GLSL subset shared by OpenGL 3.3 core and OpenGL ES 3.0; the version line (and
// the precision statements ES needs) are put in front at run time.
#pragma once

#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

class GlProgram {
 public:
  // Throws std::runtime_error with the compiler's log when a stage does not build.
  GlProgram(const std::string& name, const char* vertex_body, const char* fragment_body, bool gles);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }
  GLint Uniform(const char* name);

  void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
  void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
  void Set(const char* name, const glm::vec2& v) { glUniform2f(Uniform(name), v.x, v.y); }
  void Set(const char* name, const glm::vec3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
  void Set(const char* name, const glm::vec4& v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, &m[0][0]);
  }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine
