#include "velmview/json_error.h"

#include <nlohmann/json.hpp>

namespace velmview {

void answerError(httplib::Response& response, int status, const std::string& message) {
  response.status = status;
  nlohmann::json body = {{"error", message}};
  // Replacement characters instead of an exception for a message holding
  // bytes of the request that are no UTF-8.
  response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                       "application/json");
}

}  // namespace velmview
