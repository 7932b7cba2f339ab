// answerError: an error answered as velmview answers every error, the JSON
// {"error": "message"} with the status given.
#ifndef VELMVIEW_JSON_ERROR_H_
#define VELMVIEW_JSON_ERROR_H_

#include <string>

#include <httplib.h>

namespace velmview {

void answerError(httplib::Response& response, int status, const std::string& message);

}  // namespace velmview

#endif  // VELMVIEW_JSON_ERROR_H_
