// Makes Dorran's thirty shirts, for the story pages and for the board token both ways round,
// from one shirt drawing and a table of designs:
//   md-shirts TEMPLATE_DIR ART_DIR
// writes ART_DIR/kit/shirts/page/shirt01..30.svg, ART_DIR/kit/shirts/board/shirt01..60.svg, the
// present box's ART_DIR/kit/shirts/present/shirt01..30.svg and the wardrobe's picker cards
// ART_DIR/kit/shirts/picker/picker01..30.svg.
#include <exception>
#include <iostream>

#include "shirt_maker.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: md-shirts TEMPLATE_DIR ART_DIR\n";
    return 2;
  }
  try {
    md::shirts::writeShirts(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "md-shirts: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
