/*
 * Draws coloured and textured triangles with one shader program and one vertex buffer, which the
 * constructor binds and later calls count on finding still bound. Begin comes first for each
 * picture, since it sets the viewport and the screen size the vertex shader divides by. Boxes and
 * images become two triangles each and go through Triangles, while label text becomes a texture at
 * its first request and is found by text and size afterwards. KeepPicture copies what has been
 * drawn so far into a slot's texture, and RestorePicture paints it back over the whole screen.
 */
#include "web/webgl_backend.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <iostream>

namespace hangar::app {
namespace {

// Slots bound before linking, when the binding takes effect, so the vertex layout can be set
// without asking the program for locations.
constexpr GLuint kPosition = 0, kColor = 1, kUv = 2;

// Turns screen pixels with y down into clip space with y up: on a 1280x720 screen (0, 0) becomes
// (-1, 1), (640, 360) becomes (0, 0) and (1280, 720) becomes (1, -1).
constexpr const char* kVertexShader = R"(
attribute vec2 position;
attribute vec4 color;
attribute vec2 uv;
uniform vec2 screen;
varying vec4 tint;
varying vec2 texel;
void main() {
  gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
  tint = color;
  texel = uv;
})";

// The texel multiplies the tint, so the white texel leaves a vertex colour as it is and a white
// label takes the tint's colour with its own coverage as alpha.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D image;
varying vec4 tint;
varying vec2 texel;
void main() { gl_FragColor = tint * texture2D(image, texel); })";

// The text in white on a clear 2D canvas, one line of the font at `size` pixels
// per em (the line as tall as the font's ascent and descent), as RGBA bytes
// from malloc; null when the text has no width.
EM_JS(unsigned char*, RasteriseText, (const char* text, int size, int* width, int* height), {
  const words = UTF8ToString(text);
  const canvas = Module.labelCanvas || (Module.labelCanvas = document.createElement("canvas"));
  // Quoted, so that the closure compiler keeps the option's name.
  const context = canvas.getContext("2d", {"willReadFrequently": true});
  const font = "bold " + size + "px 'DejaVu Sans', Verdana, sans-serif";
  context.font = font;
  const w = Math.ceil(context.measureText(words).width), h = Math.ceil(size * 1.164);
  if (w <= 0) return 0;
  canvas.width = w;
  canvas.height = h;
  context.font = font;
  context.fillStyle = "#fff";
  context.textBaseline = "alphabetic";
  context.fillText(words, 0, Math.round(size * 0.928));
  const pixels = context.getImageData(0, 0, w, h).data;
  const out = _malloc(pixels.length);
  HEAPU8.set(pixels, out);
  HEAP32[width >> 2] = w;
  HEAP32[height >> 2] = h;
  return out;
});

// 0 stands for failure, with the start of the driver's log on stderr; otherwise the caller owns
// the shader.
GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (!compiled) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::cerr << "web: shader does not compile: " << log << '\n';
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Leaves the new texture bound. With null `rgba` the storage is made but not filled, as
// KeepPicture needs. Clamped edges and a filter without mipmaps are what WebGL 1 demands of sizes
// that are not powers of two, such as a label's.
GLuint Texture(int width, int height, const unsigned char* rgba, GLenum format = GL_RGBA, GLint filter = GL_LINEAR) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, rgba);
  return texture;
}

}  // namespace

WebGlBackend::WebGlBackend() {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  // Leaving early keeps program_ at 0, so ok() is false and Triangles and KeepPicture do nothing.
  if (!vertex || !fragment) return;
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glBindAttribLocation(program, kPosition, "position");
  glBindAttribLocation(program, kColor, "color");
  glBindAttribLocation(program, kUv, "uv");
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    std::cerr << "web: shaders do not link\n";
    glDeleteProgram(program);
    return;
  }
  program_ = program;
  glUseProgram(program_);
  screenUniform_ = glGetUniformLocation(program_, "screen");
  glUniform1i(glGetUniformLocation(program_, "image"), 0);

  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(ScreenVertex));
  glEnableVertexAttribArray(kPosition);
  glEnableVertexAttribArray(kColor);
  glEnableVertexAttribArray(kUv);
  // Each pointer remembers the buffer bound now, so later refills of buffer_ need no new layout.
  // Colour bytes are normalised: 255 reaches the shader as 1.0.
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ScreenVertex, position)));
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(ScreenVertex, color)));
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ScreenVertex, uv)));

  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = Texture(1, 1, white);
  glActiveTexture(GL_TEXTURE0);
  // Alpha has factors of its own so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
  // + 1 x 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

WebGlBackend::~WebGlBackend() {
  for (auto& [key, text] : labels_) glDeleteTextures(1, &text.texture);
  if (white_) glDeleteTextures(1, &white_);
  for (const Picture& picture : pictures_)
    if (picture.texture) glDeleteTextures(1, &picture.texture);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (program_) glDeleteProgram(program_);
}

void WebGlBackend::Begin(int width, int height, Vec2 screen) {
  width_ = width;
  height_ = height;
  screen_ = screen;
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glUniform2f(screenUniform_, screen.x, screen.y);
}

void WebGlBackend::Triangles(const std::vector<ScreenVertex>& triangles, const LabelImage* image, bool blend) {
  if (!ok() || triangles.empty()) return;
  if (blend) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  // The cast is unchecked: `image` must be a label made by a WebGlBackend.
  glBindTexture(GL_TEXTURE_2D, image ? static_cast<const Text*>(image)->texture : white_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(ScreenVertex)), triangles.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
}

void WebGlBackend::Box(Vec2 low, Vec2 high, Rgba8 color) {
  // Texture coordinates can stay zero, as the white texel is the same everywhere.
  const ScreenVertex a{low, color, {}}, b{{high.x, low.y}, color, {}}, c{{low.x, high.y}, color, {}}, d{high, color, {}};
  quad_.assign({a, b, c, c, b, d});
  Triangles(quad_, nullptr, color.a < 255);
}

void WebGlBackend::Image(const ImagePart& part) {
  const Vec2 texels{static_cast<float>(part.image->width), static_cast<float>(part.image->height)};
  const auto corner = [&](float x, float y, float u, float v) {
    // Texels become fractions of the image: texel 32 of a 128 wide label gives u = 0.25.
    return ScreenVertex{{x, y}, part.tint, {u / texels.x, v / texels.y}};
  };
  const ScreenVertex a = corner(part.from.x, part.from.y, part.texelFrom.x, part.texelFrom.y);
  const ScreenVertex b = corner(part.to.x, part.from.y, part.texelTo.x, part.texelFrom.y);
  const ScreenVertex c = corner(part.from.x, part.to.y, part.texelFrom.x, part.texelTo.y);
  const ScreenVertex d = corner(part.to.x, part.to.y, part.texelTo.x, part.texelTo.y);
  quad_.assign({a, b, c, c, b, d});
  Triangles(quad_, part.image, true);
}

const LabelImage* WebGlBackend::Label(const std::string& text, int pixelSize) {
  const auto key = std::make_pair(text, pixelSize);
  if (auto it = labels_.find(key); it != labels_.end()) return it->second.texture ? &it->second : nullptr;
  // The entry is made before rasterising, so a text without width is remembered with texture 0 and
  // the next request answers null at once. Map entries do not move, so the returned pointer holds
  // as long as the backend.
  Text& entry = labels_[key];
  int width = 0, height = 0;
  unsigned char* rgba = RasteriseText(text.c_str(), pixelSize, &width, &height);
  if (!rgba) return nullptr;
  entry.width = width;
  entry.height = height;
  entry.pixelSize = pixelSize;
  entry.texture = Texture(width, height, rgba);
  std::free(rgba);
  return &entry;
}


// The drawing buffer has no alpha: the copy is RGB. Nearest texels, so that each pixel gets its own back.
bool WebGlBackend::KeepPicture(int slot) {
  if (!ok() || width_ <= 0 || height_ <= 0 || slot < 0 || slot >= kPictures) return false;
  Picture& picture = pictures_[static_cast<size_t>(slot)];
  // A slot's texture is reused while the size holds and made anew after a resize.
  if (picture.texture && (picture.width != width_ || picture.height != height_)) {
    glDeleteTextures(1, &picture.texture);
    picture.texture = 0;
  }
  if (!picture.texture) picture = {Texture(width_, height_, nullptr, GL_RGB, GL_NEAREST), width_, height_};
  glBindTexture(GL_TEXTURE_2D, picture.texture);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width_, height_);
  return true;
}

bool WebGlBackend::RestorePicture(int slot) {
  if (slot < 0 || slot >= kPictures) return false;
  const Picture& picture = pictures_[static_cast<size_t>(slot)];
  // Another size could not go back pixel for pixel. ok() needs no test, since only KeepPicture
  // fills a slot and it checks.
  if (!picture.texture || picture.width != width_ || picture.height != height_) return false;
  // The buffer's bottom row is the texture's first: the screen's top has v = 1.
  constexpr Rgba8 kUntinted{255, 255, 255, 255};
  const ScreenVertex a{{0, 0}, kUntinted, {0, 1}}, b{{screen_.x, 0}, kUntinted, {1, 1}};
  const ScreenVertex c{{0, screen_.y}, kUntinted, {0, 0}}, d{screen_, kUntinted, {1, 0}};
  quad_.assign({a, b, c, c, b, d});
  // Drawn here and not through Triangles, which takes its textures from labels; without blending
  // the copy replaces what is there.
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, picture.texture);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad_.size() * sizeof(ScreenVertex)), quad_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quad_.size()));
  return true;
}

}  // namespace hangar::app
