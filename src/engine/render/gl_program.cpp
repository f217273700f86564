/*
 * Builds a GL program from two shader bodies and remembers where its uniforms are. The constructor
 * puts the same prefix before both bodies, compiles them, links them and throws with the driver's
 * log if a step fails. A failed build leaves no GL object behind. Setting a uniform goes through a
 * lookup that asks GL once for each name; the program must be in use at that moment, since
 * glUniform calls act on the current program.
 */
#include "engine/render/gl_program.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

std::string Prefix(bool gles) {
  if (gles) {
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DArray;\n"
           "precision highp sampler2DShadow;\n";
  }
  return "#version 330 core\n";
}

GLuint Compile(GLenum stage, const std::string& source, const std::string& name) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still reads as an empty string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error("shader " + name +
                             (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile: " + log.data());
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertex_body, const char* fragment_body,
                     bool gles) {
  const std::string prefix = Prefix(gles);
  const GLuint vs = Compile(GL_VERTEX_SHADER, prefix + vertex_body, name);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, prefix + fragment_body, name);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the finished vertex shader has to be
    // released here.
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // GL only marks attached shaders for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(id_, length, nullptr, log.data());
    glDeleteProgram(id_);
    id_ = 0;
    throw std::runtime_error("shader " + name + " does not link: " + log.data());
  }
}

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  // A name the program does not use gives -1, which is cached too; glUniform calls ignore that
  // location.
  const GLint location = glGetUniformLocation(id_, name);
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace engine
