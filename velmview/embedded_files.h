// The page files of velmview, compiled into the program: the table is made
// at build time from velmview/page/ by embed_page.cmake.
#ifndef VELMVIEW_EMBEDDED_FILES_H_
#define VELMVIEW_EMBEDDED_FILES_H_

#include <string_view>
#include <vector>

namespace velmview {

struct EmbeddedFile {
  std::string_view name;  // the file name within velmview/page/
  std::string_view body;
};

// Every page file, in name order.
const std::vector<EmbeddedFile>& embeddedFiles();

}  // namespace velmview

#endif  // VELMVIEW_EMBEDDED_FILES_H_
