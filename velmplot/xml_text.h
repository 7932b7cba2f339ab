// xmlText: a byte string made fit for XML character data and attribute
// values. Markup characters become entity references; well-formed UTF-8 is
// kept; any other byte of 128 or more is read as Latin-1 (languages may use
// one-byte letters); control characters, which XML forbids, become U+FFFD.
#ifndef VELMPLOT_XML_TEXT_H_
#define VELMPLOT_XML_TEXT_H_

#include <string>
#include <string_view>

namespace velmplot {

std::string xmlText(std::string_view text);

}  // namespace velmplot

#endif  // VELMPLOT_XML_TEXT_H_
