// parameterList: the body of GET /api/parameters: every parameter of the
// network, grouped by layer in the order of the parameter table, with the
// language's default, the way velm prints it and the check -P makes.
#ifndef VELMVIEW_PARAMETER_LIST_H_
#define VELMVIEW_PARAMETER_LIST_H_

#include <string>

#include <nlohmann/json.hpp>

namespace velm {
class Model;
}

namespace velmview {

// `model` gives the language's defaults; `languageName` is reported as is.
nlohmann::json parameterList(const velm::Model& model, const std::string& languageName);

}  // namespace velmview

#endif  // VELMVIEW_PARAMETER_LIST_H_
