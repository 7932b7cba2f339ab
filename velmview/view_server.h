// ViewServer: velmview's HTTP server. GET / and GET /page/NAME answer with
// the page files compiled into the program, GET /api/parameters with the
// parameter list, POST /api/run and POST /api/export with a run of one
// stimulus. Every error is answered as JSON {"error": "message"}.
#ifndef VELMVIEW_VIEW_SERVER_H_
#define VELMVIEW_VIEW_SERVER_H_

#include <string>

#include <httplib.h>

#include "velmview/run_slots.h"
#include "velmview/view_language.h"

namespace velmview {

// The largest request body served; a longer one is answered with 413.
inline constexpr size_t kMaxRequestBytes = 64 * 1024;

class ViewServer {
 public:
  // `language` must outlive the server. At most `runsAtOnce` runs are
  // served at the same time.
  ViewServer(const ViewLanguage& language, int runsAtOnce);

  // Binds to `host` and `port` (0: a free port); returns the port bound.
  // Raises UsageError when the address cannot be bound.
  int bind(const std::string& host, int port);
  // Serves until the process ends.
  void serve();

 private:
  void addRoutes();
  void answerPageFile(const std::string& name, httplib::Response& response) const;
  void answerRun(const httplib::Request& request, httplib::Response& response);
  void answerExport(const httplib::Request& request, httplib::Response& response);

  const ViewLanguage& language_;
  std::string parameterListBody_;
  RunSlots slots_;
  httplib::Server server_;
};

}  // namespace velmview

#endif  // VELMVIEW_VIEW_SERVER_H_
