// ViewLanguage: the language velmview serves, found and loaded once at
// start-up, and a Model built from it that is never run: every request runs
// on a worker of it (Model::makeWorker), which shares the structure built
// from the language read-only and has activations of its own. So requests
// may run at the same time on threads of their own.
#ifndef VELMVIEW_VIEW_LANGUAGE_H_
#define VELMVIEW_VIEW_LANGUAGE_H_

#include <memory>
#include <string>

#include "language/language.h"
#include "network/model.h"

namespace velmview {

class ViewLanguage {
 public:
  // Finds `name` as velm's -l does (velm's default language when empty) and
  // builds the network for it. Raises velm::Error.
  explicit ViewLanguage(const std::string& name);

  ViewLanguage(const ViewLanguage&) = delete;
  ViewLanguage& operator=(const ViewLanguage&) = delete;

  // The name of the language's folder, such as "english-sem-1.1.7.1".
  const std::string& name() const { return name_; }
  const velm::Language& language() const { return *language_; }
  // The Model at the language's defaults, to be read only.
  const velm::Model& prototype() const { return *prototype_; }
  // A Model at rest at the language's defaults for one request.
  std::unique_ptr<velm::Model> newModel() const { return prototype_->makeWorker(); }

 private:
  std::string name_;
  std::unique_ptr<velm::Language> language_;
  std::unique_ptr<velm::Model> prototype_;
};

}  // namespace velmview

#endif  // VELMVIEW_VIEW_LANGUAGE_H_
