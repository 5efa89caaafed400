#include "voice_build.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>

namespace md::tools {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& file, const std::string& text) {
  const fs::path partial = fs::path(file).concat(".partial");
  {
    std::ofstream out(partial, std::ios::binary);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
  }
  fs::rename(partial, file);
}

bool upToDate(const fs::path& wav, const fs::path& record, const std::string& wanted) {
  std::error_code ec;
  return fs::is_regular_file(wav, ec) &&
         fs::is_regular_file(fs::path(wav).replace_extension(".words"), ec) &&
         readAll(record) == wanted;
}

// Drops recordings this tool made for narrations that are gone, and steps a crash left behind.
std::vector<std::string> prune(const fs::path& dir, const std::vector<Narration>& narrations) {
  std::set<std::string> listed;
  for (const auto& n : narrations) listed.insert(n.asset);
  std::vector<fs::path> leftovers, records;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const auto& p = entry.path();
    if (p.extension() == ".partial") leftovers.push_back(p);
    if (p.extension() == ".txt" && !listed.count(p.stem())) records.push_back(p);
  }
  for (const auto& p : leftovers) fs::remove(p);
  std::vector<std::string> removed;
  for (const auto& p : records) {
    fs::remove(fs::path(p).replace_extension(".wav"));
    fs::remove(fs::path(p).replace_extension(".words"));
    fs::remove(p);
    removed.push_back(p.stem());
  }
  std::sort(removed.begin(), removed.end());
  return removed;
}

}  // namespace

std::string madeFrom(const std::string& settings, const std::string& text) {
  return settings + "text\n" + text + "\n";
}

VoiceReport buildVoices(const std::vector<Narration>& narrations, const VoiceBuild& build) {
  fs::create_directories(build.outDir);
  VoiceReport report;
  report.removed = prune(build.outDir, narrations);

  std::vector<const Narration*> todo;
  for (const auto& n : narrations) {
    const auto wav = build.outDir / (n.asset + ".wav");
    if (upToDate(wav, build.outDir / (n.asset + ".txt"), madeFrom(build.settings, n.text))) {
      report.kept.push_back(n.asset);
    } else {
      todo.push_back(&n);
    }
  }

  std::mutex lock;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < todo.size();) {
      const Narration& n = *todo[i];
      const auto wav = build.outDir / (n.asset + ".wav");
      const auto record = build.outDir / (n.asset + ".txt");
      try {
        // The record goes first, so a recording left half made is never taken as current.
        fs::remove(record);
        const auto partial = fs::path(wav).concat(".partial");
        const auto words = build.outDir / (n.asset + ".words");
        const auto wordsPartial = fs::path(words).concat(".partial");
        build.speak(n.text, partial, wordsPartial);
        fs::rename(partial, wav);
        fs::rename(wordsPartial, words);
        writeAll(record, madeFrom(build.settings, n.text));
        std::lock_guard<std::mutex> hold(lock);
        report.spoken.push_back(n.asset);
        if (build.onSpoken) build.onSpoken(n.asset);
      } catch (const std::exception& e) {
        std::error_code ec;
        fs::remove(fs::path(wav).concat(".partial"), ec);
        fs::remove(build.outDir / (n.asset + ".words.partial"), ec);
        std::lock_guard<std::mutex> hold(lock);
        report.failures.push_back(n.asset + ": " + e.what());
      }
    }
  };
  {
    const auto threads = std::min<std::size_t>(std::max(build.jobs, 1u), todo.size());
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
  }
  std::sort(report.spoken.begin(), report.spoken.end());
  std::sort(report.failures.begin(), report.failures.end());
  return report;
}

}  // namespace md::tools
