#include "velmview/view_language.h"

#include "driver/options.h"
#include "language/find_language.h"

namespace velmview {

namespace {

// "Languages/english-sem-1.1.7.1/" gives "english-sem-1.1.7.1".
std::string folderName(std::string directory) {
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  size_t slash = directory.rfind('/');
  return slash == std::string::npos ? directory : directory.substr(slash + 1);
}

}  // namespace

ViewLanguage::ViewLanguage(const std::string& name) {
  std::string directory =
      velm::findLanguage(name.empty() ? velm::kDefaultLanguageName : name, /*quiet=*/true);
  name_ = folderName(directory);
  language_ = std::make_unique<velm::Language>(directory);
  // velm's own construction for a run without -s, -no or -np.
  prototype_ = std::make_unique<velm::Model>(*language_, false, 0, 0);
}

}  // namespace velmview
