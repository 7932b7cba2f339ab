/*
 * Turns a request body into a RunRequest, or throws. parseRunRequest checks the shape of the
 * document, then hands each field to readField, which stores it directly or rewrites it as
 * command-line words for velm's parser. All of them write into the same velm::Options, so settings
 * add up over the defaults. The check of the input comes last, when every field has been read.
 */
#include "velmview/run_request.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "common/error.h"
#include "driver/batch_command.h"
#include "driver/command_line.h"
#include "driver/option_parser.h"
#include "velmview/error.h"

namespace velmview {

namespace {

using nlohmann::json;

// Being noreturn, it can end a function that returns a value, as in argumentText.
[[noreturn]] void badRequest(const std::string& message) { throw RequestError(400, message); }

// A value given as a text or as a number, as the text velm would be given
// on its command line.
std::string argumentText(const json& value, const std::string& field) {
  if (value.is_string()) return value.get<std::string>();
  // The number is written back as JSON text: 20 becomes "20" but 20.0 becomes "20.0", and velm's
  // checks see that difference. A null, a boolean, an array or an object is refused below.
  if (value.is_number()) return value.dump();
  badRequest("\"" + field + "\" must be a number or a text");
}

// Runs velm's own option parser on `args`, so that every check and message
// is velm's.
void parseOption(velm::Options& options, const std::vector<std::string>& args) {
  // A new parser serves each option, while `options` carries the settings from one call to the
  // next. `args` holds the option at index 0 and its values after it, each as a separate word, so
  // spaces within a value don't split it.
  velm::OptionParser parser(options, "velmview");
  parser.parseOption(0, args);
}

void readParameters(const json& parameters, velm::Options& options) {
  if (!parameters.is_object()) badRequest("\"parameters\" must be an object of names and values");
  // An empty object changes nothing. The name goes to velm unchecked, so an unknown one is for its
  // parser to judge.
  for (const auto& [name, value] : parameters.items()) {
    parseOption(options, {"-P", name, argumentText(value, name)});
  }
}

void readCycleLimit(const json& value, velm::Options& options) {
  // velm stores the limit first and the stored number is then compared: 5000 passes, 5001 is
  // refused. The options are abandoned with the exception in that case.
  velm::setMaxCycles(argumentText(value, "cycles"), options);
  if (options.defaultMaxCycles > kMaxCycleLimit) {
    badRequest("maximum cycles must be at most " + std::to_string(kMaxCycleLimit));
  }
}

Prime readPrime(const json& prime) {
  // Both keys are proved present here, so the calls of at() below can't throw.
  if (!prime.is_object() || !prime.contains("stimulus") || !prime.contains("cycles")) {
    badRequest("\"prime\" must be an object with a \"stimulus\" and \"cycles\"");
  }
  const json& stimulus = prime.at("stimulus");
  if (!stimulus.is_string()) badRequest("\"prime\": \"stimulus\" must be a text");
  // Refuses extra keys, so that a misspelt one is reported and not silently ignored.
  for (const auto& [key, value] : prime.items()) {
    if (key != "stimulus" && key != "cycles") badRequest("\"prime\": unknown field \"" + key + "\"");
  }
  std::string text = stimulus.get<std::string>();
  // The batch command's own checks of its number of cycles.
  int cycles = velm::primeCycles({"prime", argumentText(prime.at("cycles"), "cycles"), text});
  // The prime runs inside the cycle limit of a request.
  if (cycles > kMaxCycleLimit) {
    badRequest("number of cycles must be at most " + std::to_string(kMaxCycleLimit) +
               " for priming");
  }
  return Prime{text, cycles};
}

void readFormat(const json& value, RunRequest& request) {
  if (!value.is_string()) badRequest("\"format\" must be \"acts\", \"csv\" or \"svg\"");
  request.format = value.get<std::string>();
  // An empty text is refused as well, since an empty format stands for a run.
  if (request.format != "acts" && request.format != "csv" && request.format != "svg") {
    badRequest("\"format\" must be \"acts\", \"csv\" or \"svg\", not \"" + request.format + "\"");
  }
}

// Dispatches on the key. A field left out keeps its default, but one present with null is refused
// by the type checks, so a client must omit what it doesn't want to set.
void readField(const std::string& key, const json& value, RunRequest& request, bool allowFormat) {
  velm::Options& options = request.options;
  if (key == "stimulus") {
    if (!value.is_string()) badRequest("\"stimulus\" must be a text");
    options.input = value.get<std::string>();
  } else if (key == "parameters") {
    readParameters(value, options);
  } else if (key == "target") {
    if (!value.is_string()) badRequest("\"target\" must be a text");
    parseOption(options, {"-T", value.get<std::string>()});
  } else if (key == "prime") {
    request.prime = readPrime(value);
  } else if (key == "cycles") {
    readCycleLimit(value, options);
  } else if (key == "minimum") {
    parseOption(options, {"-m", argumentText(value, key)});
  } else if (key == "seed") {
    // When `allowFormat` is false, "format" falls through to the last branch and is reported as an
    // unknown field.
    parseOption(options, {"--seed", argumentText(value, key)});
  } else if (key == "format" && allowFormat) {
    readFormat(value, request);
  } else {
    badRequest("unknown field \"" + key + "\"");
  }
}

}  // namespace

RunRequest parseRunRequest(const std::string& body, bool allowFormat) {
  // With exceptions off, a syntax error yields a discarded value, which has to be tested before
  // anything else is asked of the document.
  json document = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) badRequest("the request body is not JSON");
  // Comes before the tests for fields, because contains() is false for an array or a number and
  // would report a missing stimulus instead.
  if (!document.is_object()) badRequest("the request body must be a JSON object");
  if (!document.contains("stimulus")) badRequest("the request has no \"stimulus\"");
  if (allowFormat && !document.contains("format")) badRequest("the request has no \"format\"");
  RunRequest request;
  try {
    // The JSON object iterates in sorted key order, not in the order of the body, so with several
    // faulty fields the alphabetically first is reported: "cycles" before "seed".
    for (const auto& [key, value] : document.items()) readField(key, value, request, allowFormat);
    velm::checkInput(request.options);
  } catch (const velm::Error& error) {
    // Turns velm's own faults into a 400 with the message kept.
    badRequest(error.what());
  }
  return request;
}

}  // namespace velmview
