// findPageFile: the page file a request names, from the table compiled into
// the program, with the content type its extension calls for. Nothing here
// reads the file system, so no request path can reach it.
#ifndef VELMVIEW_PAGE_FILES_H_
#define VELMVIEW_PAGE_FILES_H_

#include <optional>
#include <string_view>

namespace velmview {

struct PageFile {
  std::string_view body;
  std::string_view contentType;
};

// The file called exactly `name` (no directory part), or nothing.
std::optional<PageFile> findPageFile(std::string_view name);

}  // namespace velmview

#endif  // VELMVIEW_PAGE_FILES_H_
