#pragma once

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assets/screen_table.h"
#include "pages/page_table.h"

namespace md::test {

// Every narrated page of the screen table, with its activity solved as a child would solve it
// (the commands of tests/fixtures/page_solutions.txt).
struct NarratedPage {
  std::string label;
  std::vector<std::string> solution;
  std::string narration(char part) const { return "Nar_Page" + label.substr(4) + part; }
  // The opening pages arm the replay of B together with B itself.
  bool opening() const { return label == "Page5" || label == "Page6" || label == "Page7"; }
};

inline std::vector<NarratedPage> narratedPages() {
  std::vector<NarratedPage> pages;
  std::ifstream in(MD_FIXTURE_DIR "/page_solutions.txt");
  std::vector<std::pair<std::string, std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto space = line.find(' ');
    lines.emplace_back(line.substr(0, space), line.substr(space + 1));
  }
  for (const auto& binding : screenTable()) {
    NarratedPage page{std::string(binding.label), {}};
    try {
      pageInfo(page.label);
    } catch (const std::out_of_range&) {
      continue;  // not a narrated page
    }
    for (const auto& [label, command] : lines) {
      if (label == page.label) page.solution.push_back(command);
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

}  // namespace md::test
