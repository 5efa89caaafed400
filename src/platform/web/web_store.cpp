#include "platform/web/web_store.h"

#include <nlohmann/json.hpp>
#include <regex>

#include "platform/web/web_page.h"

extern "C" {
// The item's text, malloc'ed, or null when there is none (or storage cannot be read).
char* md_store_read(const char* name);
// 1 when the item was written, 0 when the browser refused it.
int md_store_write(const char* name, const char* text);
}

namespace md {
namespace {

std::optional<std::string> readItem(const std::string& name) {
  char* text = md_store_read(name.c_str());
  if (!text) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

}  // namespace

bool WebStore::parse(const std::string& text, std::map<std::string, std::int64_t>& out) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_object()) {
    bool whole = true;
    for (const auto& [key, value] : json.items()) {
      if (value.is_number_integer()) {
        out[key] = value.get<std::int64_t>();
      } else {
        whole = false;
      }
    }
    return whole;
  }
  // Whatever pairs of a key and a whole number can still be read.
  static const std::regex pair("\"([A-Za-z_][A-Za-z0-9_]*)\"\\s*:\\s*(-?[0-9]{1,18})(?![0-9.eE])");
  for (std::sregex_iterator it(text.begin(), text.end(), pair), end; it != end; ++it) {
    out[(*it)[1].str()] = std::stoll((*it)[2].str());
  }
  return false;
}

WebStore::WebStore(std::string name, Salvage salvage) : name_(std::move(name)) {
  const auto text = readItem(name_);
  if (!text) return;
  std::map<std::string, std::int64_t> found;
  if (parse(*text, found)) {
    values_.insert(found.begin(), found.end());
    return;
  }
  web::log("the stored progress " + name_ + " was damaged; it is kept as " + name_ +
           ".damaged and what could be read of it goes on");
  md_store_write((name_ + ".damaged").c_str(), text->c_str());
  if (salvage) {
    for (const auto& [key, value] : salvage(Values(found.begin(), found.end())))
      values_[key] = value;
  }
  write();
}

std::optional<std::int64_t> WebStore::get(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void WebStore::set(std::string_view key, std::int64_t value) {
  values_[std::string(key)] = value;
  write();
}

void WebStore::setAll(const std::vector<std::pair<std::string, std::int64_t>>& values) {
  for (const auto& [key, value] : values) values_[key] = value;
  write();
}

void WebStore::write() {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : values_) json[key] = value;
  if (md_store_write(name_.c_str(), json.dump().c_str())) return;
  if (!told_) {
    told_ = true;
    web::notice(
        "This browser does not keep the game's progress: the child can play, but will "
        "start afresh next time.");
    web::log("the browser refused to keep " + name_ + "; progress lives for this visit only");
  }
}

}  // namespace md
