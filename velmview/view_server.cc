#include "velmview/view_server.h"

#include "velmview/error.h"
#include "velmview/export_file.h"
#include "velmview/json_error.h"
#include "velmview/page_files.h"
#include "velmview/parameter_list.h"
#include "velmview/run_request.h"
#include "velmview/stimulus_run.h"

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

ViewServer::ViewServer(const ViewLanguage& language, int runsAtOnce)
    : language_(language),
      parameterListBody_(parameterList(language.prototype(), language.name()).dump()),
      slots_(runsAtOnce) {
  server_.set_payload_max_length(kMaxRequestBytes);
  // The answer's header and body go out at once instead of waiting for the
  // client's delayed acknowledgement (40 ms on Linux) of the header.
  server_.set_tcp_nodelay(true);
  // More threads than run slots, so that a request beyond the limit is
  // answered with 503 at once instead of waiting for a thread; the page's
  // own files and the parameter list are served meanwhile too.
  size_t threads = static_cast<size_t>(slots_.count()) + 8;
  server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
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
  server_.Post("/api/run", [this](const httplib::Request& request, httplib::Response& response) {
    answerRun(request, response);
  });
  server_.Post("/api/export", [this](const httplib::Request& request, httplib::Response& response) {
    answerExport(request, response);
  });
  // The other methods on the routes above.
  auto wrongMethod = [](const httplib::Request& request, httplib::Response& response) {
    answerError(response, 405, request.method + " is not served for " + request.path);
  };
  for (const char* path : {"/api/run", "/api/export"}) server_.Get(path, wrongMethod);
  for (const char* path : {"/", "/page/.*", "/api/parameters"}) {
    server_.Post(path, wrongMethod);
    server_.Put(path, wrongMethod);
    server_.Delete(path, wrongMethod);
  }
  for (const char* path : {"/api/run", "/api/export"}) {
    server_.Put(path, wrongMethod);
    server_.Delete(path, wrongMethod);
  }
  server_.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr fault) {
        try {
          std::rethrow_exception(fault);
        } catch (const RequestError& error) {
          answerError(response, error.status(), error.what());
        } catch (const std::exception& error) {
          answerError(response, 500, std::string("the server failed: ") + error.what());
        } catch (...) {
          answerError(response, 500, "the server failed");
        }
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

void ViewServer::answerRun(const httplib::Request& request, httplib::Response& response) {
  RunRequest run = parseRunRequest(request.body, /*allowFormat=*/false);
  RunSlots::Slot slot(slots_);
  response.set_content(runAnswer(runRequest(language_, run)).dump(), kJson);
}

void ViewServer::answerExport(const httplib::Request& request, httplib::Response& response) {
  RunRequest run = parseRunRequest(request.body, /*allowFormat=*/true);
  RunSlots::Slot slot(slots_);
  ExportFile file = exportFile(runRequest(language_, run), run.format);
  response.set_header("Content-Disposition", "attachment; filename=\"" + file.fileName + "\"");
  response.set_content(file.body, file.contentType);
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
