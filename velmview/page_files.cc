/*
 * Looks a name up in the embedded table by exact comparison and pairs the file's bytes with a
 * content type chosen from the ending of the name. The result holds views and no copies: the body
 * points into the data of the table, the type into string literals.
 */
#include "velmview/page_files.h"

#include "velmview/embedded_files.h"

namespace velmview {

namespace {

struct ContentType {
  std::string_view extension;
  std::string_view type;
};

constexpr ContentType kContentTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".json", "application/json"},
    {".png", "image/png"},
    {".ico", "image/x-icon"},
};

// The match is case-sensitive and includes the dot. The order of the entries doesn't matter, since
// "x.json" does not end with ".js"; a name that matches no entry is served as plain text.
std::string_view contentTypeOf(std::string_view name) {
  for (const ContentType& entry : kContentTypes) {
    if (name.ends_with(entry.extension)) return entry.type;
  }
  return "text/plain; charset=utf-8";
}

}  // namespace

std::optional<PageFile> findPageFile(std::string_view name) {
  for (const EmbeddedFile& file : embeddedFiles()) {
    if (file.name == name) return PageFile{file.body, contentTypeOf(name)};
  }
  return std::nullopt;
}

}  // namespace velmview
