# Writes OUTPUT, a C++ source holding every file of PAGE_DIR as bytes in a
# table of velmview::EmbeddedFile, so that the server answers page requests
# from memory and never from the file system. Run with cmake -P.
file(GLOB page_files RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(SORT page_files)
set(arrays "")
set(entries "")
set(index 0)
foreach(name ${page_files})
  if(IS_DIRECTORY ${PAGE_DIR}/${name})
    continue()
  endif()
  file(READ ${PAGE_DIR}/${name} bytes HEX)
  string(LENGTH "${bytes}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
         bytes "${bytes}")
  string(APPEND arrays "const unsigned char kFile${index}[] = {\n${bytes}0};\n")
  string(APPEND entries "    {\"${name}\", {reinterpret_cast<const char*>(kFile${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new
"// Made by velmview/embed_page.cmake from velmview/page/: do not edit.
#include \"velmview/embedded_files.h\"

namespace velmview {
namespace {
${arrays}}  // namespace

const std::vector<EmbeddedFile>& embeddedFiles() {
  static const std::vector<EmbeddedFile> files = {
${entries}  };
  return files;
}

}  // namespace velmview
")
# Only a changed table is written, so that an unchanged page rebuilds nothing.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.new ${OUTPUT})
file(REMOVE ${OUTPUT}.new)
