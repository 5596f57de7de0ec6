#pragma once
// The canvas's output on WebGL (GLES2 through the browser): one shader for
// every triangle, tinted by its vertex colours and textured by a label or by
// one white texel. Labels are rasterised by the page's 2D canvas, white. The
// picture kept for the still layer is a copy of the drawing buffer in a
// texture, put back as one untinted rectangle texel for pixel; one texture a slot.
#include <GLES2/gl2.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frontend/canvas.h"

namespace hangar::app {

class WebGlBackend final : public DrawBackend {
 public:
  // Needs the WebGL context current; false from ok() when the shader did not build.
  WebGlBackend();
  WebGlBackend(const WebGlBackend&) = delete;
  WebGlBackend& operator=(const WebGlBackend&) = delete;
  ~WebGlBackend() override;

  bool ok() const { return program_ != 0; }
  // Starts a picture on the whole drawing buffer (`width` x `height` pixels)
  // showing the world's `screen` pixels, cleared to black.
  void Begin(int width, int height, Vec2 screen);

  void Triangles(const std::vector<ScreenVertex>& triangles, const LabelImage* image, bool blend) override;
  bool FillsBoxes() const override { return false; }
  // Two triangles; the canvas gathers boxes itself, as FillsBoxes says.
  void Box(Vec2 low, Vec2 high, Rgba8 color) override;
  // Two textured triangles.
  void Image(const ImagePart& part) override;
  const LabelImage* Label(const std::string& text, int pixelSize) override;
  bool KeepsPictures() const override { return ok(); }
  bool KeepPicture(int slot) override;
  // False when the drawing buffer is not of the kept picture's size.
  bool RestorePicture(int slot) override;

 private:
  struct Text : LabelImage {
    GLuint texture = 0;
  };
  struct Picture {
    GLuint texture = 0;
    int width = 0, height = 0;
  };

  GLuint program_ = 0;
  GLuint buffer_ = 0;
  GLuint white_ = 0;
  GLint screenUniform_ = -1;
  int width_ = 0, height_ = 0;   // the drawing buffer's, from Begin
  Vec2 screen_;
  std::array<Picture, kPictures> pictures_;
  std::map<std::pair<std::string, int>, Text> labels_;
  std::vector<ScreenVertex> quad_;
};

}  // namespace hangar::app
