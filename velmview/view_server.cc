#include "velmview/view_server.h"

#include "velmview/error.h"
#include "velmview/json_error.h"
#include "velmview/page_files.h"
#include "velmview/parameter_list.h"

namespace velmview {

namespace {

constexpr const char* kJson = "application/json";

// The message of an error the HTTP library answered before any route ran.
std::string statusMessage(int status, const std::string& path) {
  switch (status) {
    case 404: return "no such path: " + path;
    case 413: return "request body over " + std::to_string(kMaxRequestBytes) + " bytes";
    default: return "bad request (HTTP status " + std::to_string(status) + ")";
  }
}

}  // namespace

ViewServer::ViewServer(const ViewLanguage& language)
    : language_(language),
      parameterListBody_(parameterList(language.prototype(), language.name()).dump()) {
  server_.set_payload_max_length(kMaxRequestBytes);
  addRoutes();
}

void ViewServer::addRoutes() {
  server_.Get("/", [this](const httplib::Request&, httplib::Response& response) {
    answerPageFile("index.html", response);
  });
  server_.Get("/page/(.*)", [this](const httplib::Request& request, httplib::Response& response) {
    answerPageFile(request.matches[1], response);
  });
  server_.Get("/api/parameters", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(parameterListBody_, kJson);
  });
  // A path no route serves, or a route's own error without a body.
  server_.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
    if (!response.body.empty()) return;
    answerError(response, response.status, statusMessage(response.status, request.path));
  });
}

void ViewServer::answerPageFile(const std::string& name, httplib::Response& response) const {
  std::optional<PageFile> file = findPageFile(name);
  if (!file) {
    answerError(response, 404, "no such page file: " + name);
    return;
  }
  response.set_content(file->body.data(), file->body.size(), std::string(file->contentType));
}

int ViewServer::bind(const std::string& host, int port) {
  int bound = -1;
  if (port == 0) {
    bound = server_.bind_to_any_port(host);
  } else if (server_.bind_to_port(host, port)) {
    bound = port;
  }
  if (bound < 0) {
    throw UsageError("cannot listen on " + host + " port " + std::to_string(port));
  }
  return bound;
}

void ViewServer::serve() { server_.listen_after_bind(); }

}  // namespace velmview
