#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/display_object.h"

namespace md {

enum class TextAlign { Left, Centre, Right };

// A printed text, set in its box with wrapping. The whole box counts as its art, so a child
// who taps between the letters still taps the text.
class TextObject : public DisplayObject {
 public:
  explicit TextObject(std::string name) : DisplayObject(std::move(name), Kind::Text) {}

  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  double width() const { return width_; }
  double height() const { return height_; }
  void setBox(double w, double h) { width_ = w, height_ = h; }
  double fontSize() const { return fontSize_; }
  void setFontSize(double s) { fontSize_ = s; }
  std::uint32_t colour() const { return colour_; }  // 0xRRGGBB
  void setColour(std::uint32_t c) { colour_ = c; }
  TextAlign align() const { return align_; }
  void setAlign(TextAlign a) { align_ = a; }

  // The sound asset of the voice that reads this text aloud; empty when no voice reads it.
  const std::string& voice() const { return voice_; }
  void setVoice(std::string asset) { voice_ = std::move(asset); }
  // Whether its words light up as the voice reads them (a glow drawn behind other words does not).
  bool readsAlong() const { return readsAlong_; }
  void setReadsAlong(bool on) { readsAlong_ = on; }
  // The word lit now, 1-based among its printed words; 0 when none is.
  int litWord() const { return litWord_; }
  void setLitWord(int word) { litWord_ = word; }

  bool artHitLocal(Point local) const override;
  std::optional<Rect> artBoxLocal() const override;

 private:
  std::string text_;
  double width_ = 400;
  double height_ = 100;
  double fontSize_ = 36;
  std::uint32_t colour_ = 0x3b2a1e;
  TextAlign align_ = TextAlign::Left;
  std::string voice_;
  bool readsAlong_ = true;
  int litWord_ = 0;
};

}  // namespace md
