// velmview's HTTP interface, through an HTTP client against a running
// velmview (started with --port 0), compared with the built velm on the
// same word and settings: the result line, the activation file byte for
// byte, every series value against the file's number, the CSV and SVG
// against velmcsv and velmplot of that file, and each bad request with its
// status and velm's own message.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "language/language.h"
#include "parameters/parameters.h"
#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/server_process.h"
#include "tests/support/temp_directory.h"

namespace {

using nlohmann::json;
using velm::testing::ProgramOutcome;
using velm::testing::ProgramSettings;
using velm::testing::readFile;
using velm::testing::runProgram;
using velm::testing::ServerProcess;
using velm::testing::TempDirectory;

// The language velmview is expected to serve when it is started without -l. The parameter test
// loads it in this process to get the reference defaults.
const std::string kLanguageDirectory = std::string(SOURCE_DIR) + "/Languages/english-sem-1.1.7.1";

// One server serves a whole test suite. The parameterised suites below inherit these static
// functions, so each of them starts and stops a server of its own. Suites run one after another,
// which is why a single static pointer is enough. Tests of one suite share the server's state: a
// run left unfinished by one test would still hold its slot in the next.
class VelmviewApiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new ServerProcess(VELMVIEW_BINARY, {"--port", "0"}); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  // Each call makes a new client with its own connection, so threads that call this at the same
  // time share nothing but the server's port.
  static httplib::Client client() {
    httplib::Client client("127.0.0.1", server_->port());
    // A sanitizer build's runs take many seconds.
    client.set_read_timeout(600, 0);
    return client;
  }

  // ADD_FAILURE records the missing answer but does not stop the test, so the returned result may
  // be empty. Callers must ASSERT_TRUE it before they use ->.
  static httplib::Result post(const std::string& path, const std::string& body) {
    httplib::Result result = client().Post(path.c_str(), body, "application/json");
    if (!result) ADD_FAILURE() << "no answer to " << path << ": " << httplib::to_string(result.error());
    return result;
  }

  static ServerProcess* server_;
};

ServerProcess* VelmviewApiTest::server_ = nullptr;

// velm writes its output directory into the working directory, so running there keeps the files of
// one test apart from those of others, and they are removed with the TempDirectory.
ProgramSettings inDirectory(const TempDirectory& directory) {
  ProgramSettings settings;
  settings.directory = directory.path();
  return settings;
}

// velm -q -a ARGUMENTS in a fresh directory, for the stimulus `word`: its
// result line (the last line it prints) and its activation file.
struct VelmRun {
  std::string line;
  std::string activations;
};

// The arguments must already contain the word. The `word` parameter only locates the activation
// file, WORD.velm/WORD.acts. The status is checked with EXPECT because a gtest ASSERT cannot be
// used in a function that returns a value.
VelmRun runVelm(const std::vector<std::string>& arguments, const std::string& word,
                const TempDirectory& directory) {
  std::vector<std::string> all = {"-q", "-a"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  ProgramOutcome outcome = runProgram(VELM_BINARY, all, inDirectory(directory));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  std::string out = outcome.out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  // With the trailing newlines gone, the text after the last newline is the result line: "a\nb\n"
  // gives "b". For output of a single line rfind returns npos, and npos + 1 wraps to 0, so the
  // whole output is taken.
  return {out.substr(out.rfind('\n') + 1), readFile(directory.file(word + ".velm/" + word + ".acts"))};
}

// Each reported activation of an activation file or of a run's series as
// "layer position unit [body] cycle value", the value as "%f" writes it.
using Reports = std::multiset<std::string>;

// Both readers below build their entries here, so file and series can be compared as plain
// strings, for example "letters 0 p 12 0.250000". In a multiset the order of the entries does not
// matter, but a report that is missing or doubled on one side does.
std::string report(const std::string& layer, const std::string& position, const std::string& unit,
                   bool body, long cycle, const std::string& value) {
  return layer + " " + position + " " + unit + (body ? " body " : " ") + std::to_string(cycle) +
         " " + value;
}

// The unit lines of the file: "CycleC KIND[P] ACTIVATION UNIT".
Reports reportsOfFile(const std::string& text) {
  // Maps the kinds written in the file to the layer names of the JSON series. GPC and GPCR share
  // the layer "gpc" and are told apart by the body flag, so dropping that flag would mix the two.
  static const std::map<std::string, std::string> kLayers = {
      {"L", "letters"}, {"Orth", "orthlex"}, {"SEM", "semantics"}, {"Phon", "phonlex"},
      {"P", "phonemes"}, {"GPC", "gpc"},     {"GPCR", "gpc"}};
  Reports reports;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Cycle", 0) != 0) continue;
    std::istringstream fields(line);
    std::string cycle, kind, value, unit;
    fields >> cycle >> kind >> value >> unit;
    // Splits the kind at its first digit: "L2" gives the prefix "L" and position "2". "Orth" has
    // no digit, so substr(0, npos) keeps it whole and the position becomes "null", the same text
    // reportsOfSeries uses for a JSON null.
    size_t digits = kind.find_first_of("0123456789");
    std::string prefix = kind.substr(0, digits);
    auto layer = kLayers.find(prefix);
    if (layer == kLayers.end()) continue;  // VF, GPCRoute
    std::string position = digits == std::string::npos ? "null" : kind.substr(digits);
    // substr(5) drops the word "Cycle", so "Cycle12" is reported as cycle 12. The value stays the
    // text of the file and is never parsed, so the comparison is exact to the last printed digit.
    reports.insert(report(layer->second, position, unit, prefix == "GPCR",
                          std::stol(cycle.substr(5)), value));
  }
  return reports;
}

// A series entry stores its values for consecutive cycles starting at "first", without naming each
// cycle. With "first" 5 and values 0.1, 0, 0.2 the reports are for cycles 5 and 7.
Reports reportsOfSeries(const json& series) {
  Reports reports;
  for (const json& unit : series) {
    std::string position = unit["position"].is_null() ? "null" : unit["position"].dump();
    long cycle = unit["first"].get<long>();
    for (const json& value : unit["values"]) {
      // Read back as the float it was written from.
      float activation = static_cast<float>(value.get<double>());
      // A zero only fills the place of a cycle without a report. The test is made on the number
      // and not on its text, so a tiny activation such as 1e-7 still counts and is written as
      // "0.000000", as the file would have it.
      if (activation != 0.0f) {
        char text[64];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(activation));
        // The mere presence of "body" marks the entry, whatever its value. It corresponds to the
        // kind GPCR in the file.
        reports.insert(report(unit["layer"], position, unit["unit"], unit.contains("body"), cycle,
                              text));
      }
      // Must also advance for a skipped zero, or all later values of the unit would be reported a
      // cycle too early.
      ++cycle;
    }
  }
  return reports;
}

// One run asked of both: velm's arguments (WORD and MAXCYCLES included)
// and the same as a request body.
struct RunCase {
  // The name becomes part of the gtest test name, so it must be unique and hold only letters,
  // digits and underscores. The word has to equal the body's "stimulus", since it also names the
  // activation file and the expected download.
  const char* name;
  std::string word;
  std::vector<std::string> velmArguments;
  json body;
};

// Arguments and body must be changed together, as each pair has to describe the same run. Every
// case fixes a seed, so that noise is drawn alike on both sides. Parameters and seeds appear both
// as JSON numbers and as strings, which covers both forms. The cycle limit is the second
// positional argument for velm and "cycles" in the body.
std::vector<RunCase> runCases() {
  return {
      {"Defaults", "pint", {"--seed", "1", "pint"}, {{"stimulus", "pint"}, {"seed", 1}}},
      {"ParameterChanged",
       "pint",
       {"--seed", "3", "-P", "ActivationRate", "0.3", "-P", "GPCOnset", "12", "pint"},
       {{"stimulus", "pint"},
        {"seed", 3},
        {"parameters", {{"ActivationRate", "0.3"}, {"GPCOnset", 12}}}}},
      {"SeededNoise",
       "mave",
       {"--seed", "20261220", "-P", "LetterNoise", "0.02", "-P", "PhonemeNoise", "0.01", "mave"},
       {{"stimulus", "mave"},
        {"seed", "20261220"},
        {"parameters", {{"LetterNoise", 0.02}, {"PhonemeNoise", "0.01"}}}}},
      {"TargetAndMinimum",
       "yacht",
       {"--seed", "5", "-T", "yacht", "-m", "0.05", "yacht"},
       {{"stimulus", "yacht"}, {"seed", 5}, {"target", "yacht"}, {"minimum", 0.05}}},
      {"CycleLimit",
       "pint",
       {"--seed", "1", "pint", "40"},
       {{"stimulus", "pint"}, {"seed", 1}, {"cycles", 40}}},
  };
}

// gtest finds this by argument-dependent lookup and prints the case's name in its messages.
// Without it, it would print the raw bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class VelmviewRunTest : public VelmviewApiTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(VelmviewRunTest, AnswersAsVelmRunsTheWord) {
  const RunCase& c = GetParam();
  const std::string& word = c.word;
  TempDirectory directory;
  VelmRun velm = runVelm(c.velmArguments, word, directory);

  httplib::Result run = post("/api/run", c.body.dump());
  ASSERT_TRUE(run);
  ASSERT_EQ(run->status, 200) << run->body;
  json answer = json::parse(run->body);
  EXPECT_EQ(answer["result"]["line"], velm.line);
  // Without -e the first five fields are separated by spaces in this order, and >> reads them in
  // one pass. The line as a whole was compared above; these checks show that the JSON splits it
  // into the right members.
  std::istringstream fields(velm.line);
  std::string stimulus, pronunciation, naming, correctness;
  int cycles = 0;
  fields >> stimulus >> pronunciation >> cycles >> naming >> correctness;
  EXPECT_EQ(answer["result"]["stimulus"], stimulus);
  EXPECT_EQ(answer["result"]["pronunciation"], pronunciation);
  EXPECT_EQ(answer["result"]["cycles"], cycles);
  // Equal to the result's cycles only because no case here has a prime. With one, cycleCount
  // includes the prime's cycles too, as the priming test shows.
  EXPECT_EQ(answer["cycleCount"], cycles);
  EXPECT_EQ(answer["result"]["naming"], naming);
  EXPECT_EQ(answer["result"]["correctness"], correctness);
  Reports fromFile = reportsOfFile(velm.activations);
  // Guards the next comparison: had the reader recognised no line of the file, two empty sets
  // would be equal and the test would pass without checking anything.
  EXPECT_GT(fromFile.size(), 100u);
  EXPECT_EQ(reportsOfSeries(answer["series"]), fromFile);

  // The export is a run of its own, made from the same body plus a format. The fixed seed is what
  // lets it repeat velm's file byte for byte.
  json exportBody = c.body;
  exportBody["format"] = "acts";
  httplib::Result acts = post("/api/export", exportBody.dump());
  ASSERT_TRUE(acts);
  EXPECT_EQ(acts->status, 200);
  EXPECT_EQ(acts->get_header_value("Content-Disposition"),
            "attachment; filename=\"" + word + ".acts\"");
  // Compared inside EXPECT_TRUE so that a failure prints a short message and not both files in
  // full.
  EXPECT_TRUE(acts->body == velm.activations) << "the activation files differ";
}

INSTANTIATE_TEST_SUITE_P(Cases, VelmviewRunTest, ::testing::ValuesIn(runCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The CSV and the SVG are what velmcsv and velmplot make of velm's file.
TEST_F(VelmviewApiTest, ExportsWhatVelmcsvAndVelmplotMakeOfTheFile) {
  TempDirectory directory;
  VelmRun velm = runVelm({"--seed", "9", "-P", "OrthlexNoise", "0.01", "pint"}, "pint", directory);
  std::string copy = directory.write("pint.acts", velm.activations);
  struct Tool {
    const char* format;
    const char* program;
    const char* fileName;
  };
  for (const Tool& tool : {Tool{"csv", VELMCSV_BINARY, "pint.csv"},
                           Tool{"svg", VELMPLOT_BINARY, "pint.svg"}}) {
    // The bare file name matters: velmcsv writes the path it was given into the table's file
    // column. The tool therefore runs inside the directory, with the name that the server's export
    // is expected to carry.
    std::vector<std::string> arguments = {"pint.acts"};
    // velmplot otherwise writes its plot to an .svg file beside the input. "-o -" sends it to
    // standard output, where velmcsv already prints its table, so both tools can be compared
    // through expected.out.
    if (std::string(tool.format) == "svg") arguments = {"-o", "-", "pint.acts"};
    ProgramOutcome expected = runProgram(tool.program, arguments, inDirectory(directory));
    ASSERT_EQ(expected.status, 0) << expected.err;
    json body = {{"stimulus", "pint"}, {"seed", 9}, {"parameters", {{"OrthlexNoise", 0.01}}},
                 {"format", tool.format}};
    httplib::Result answer = post("/api/export", body.dump());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_TRUE(answer->body == expected.out) << tool.format << " differs";
    EXPECT_EQ(answer->get_header_value("Content-Disposition"),
              std::string("attachment; filename=\"") + tool.fileName + "\"");
  }
}

// A prime runs as the batch command prime runs it, into the target's file.
TEST_F(VelmviewApiTest, PrimesAsTheBatchCommandDoes) {
  TempDirectory directory;
  // The batch primes with 20 cycles of pond and then runs pint. Its output directory takes the
  // batch file's name without the dot: primed.txt gives primedtxt.velm.
  std::string batch = directory.write("primed.txt", "!prime 20 pond\npint\n");
  ProgramOutcome velm = runProgram(VELM_BINARY, {"-q", "-a", "--seed", "4", "-b", batch},
                                   inDirectory(directory));
  ASSERT_EQ(velm.status, 0) << velm.err;
  std::string file = readFile(directory.file("primedtxt.velm/pint.acts"));
  json body = {{"stimulus", "pint"}, {"seed", 4}, {"prime", {{"stimulus", "pond"}, {"cycles", 20}}}};
  httplib::Result run = post("/api/run", body.dump());
  ASSERT_TRUE(run);
  ASSERT_EQ(run->status, 200) << run->body;
  json answer = json::parse(run->body);
  // The line may stand anywhere in the output. The newline added to it fixes its end, so an output
  // line that merely starts with the same text does not match.
  EXPECT_NE(velm.out.find(answer["result"]["line"].get<std::string>() + "\n"), std::string::npos)
      << velm.out;
  EXPECT_EQ(answer["primeCycles"], 20);
  // The prime's cycles count towards the total but not towards the result: if pint took 80 cycles,
  // cycleCount would be 100.
  EXPECT_EQ(answer["cycleCount"], 20 + answer["result"]["cycles"].get<int>());
  EXPECT_EQ(reportsOfSeries(answer["series"]), reportsOfFile(file));
  body["format"] = "acts";
  httplib::Result acts = post("/api/export", body.dump());
  ASSERT_TRUE(acts);
  EXPECT_TRUE(acts->body == file) << "the activation files differ";
}

// A bad request, its status and message; where velm takes the same
// setting on its command line, velm's own error for it.
struct BadRequest {
  const char* name;
  std::string body;
  int status;
  std::string message;
  std::vector<std::string> velmArguments;  // empty: no velm counterpart
};

// The bodies are raw text and not json values because some must not parse at all. Messages are
// given without velm's prefix and final full stop, which the test adds for the comparison with the
// command line. An empty argument list skips that comparison.
std::vector<BadRequest> badRequests() {
  return {
      {"IllegalCharacter", R"({"stimulus": "p1nt"})", 400,
       "illegal character '1' encountered in input 'p1nt'", {"p1nt"}},
      {"NoWord", R"({"stimulus": ""})", 400, "No input word provided", {""}},
      {"UnknownParameter", R"({"stimulus": "pint", "parameters": {"LetterNose": 0.1}})", 400,
       "LetterNose is not a valid parameter name", {"-P", "LetterNose", "0.1", "pint"}},
      {"ParameterAboveOne", R"({"stimulus": "pint", "parameters": {"LetterNoise": 1.5}})", 400,
       "the value for LetterNoise cannot exceed 1.0", {"-P", "LetterNoise", "1.5", "pint"}},
      {"ParameterBelowZero", R"({"stimulus": "pint", "parameters": {"LetterDecay": "-0.1"}})", 400,
       "the value for LetterDecay cannot be less than zero", {"-P", "LetterDecay", "-0.1", "pint"}},
      {"NonInteger", R"({"stimulus": "pint", "parameters": {"GPCOnset": 2.5}})", 400,
       "the value for GPCOnset must be an integer", {"-P", "GPCOnset", "2.5", "pint"}},
      {"NoNumber", R"({"stimulus": "pint", "parameters": {"GPCOnset": "soon"}})", 400,
       "the value for GPCOnset must be a real number", {"-P", "GPCOnset", "soon", "pint"}},
      {"UnknownTarget", R"({"stimulus": "pint", "target": "qqqq"})", 400,
       "'qqqq' is not in the semantic system", {"-T", "qqqq", "pint"}},
      {"MinimumZero", R"({"stimulus": "pint", "minimum": 0})", 400,
       "the value for -m must be greater than zero", {"-m", "0", "pint"}},
      {"BadSeed", R"({"stimulus": "pint", "seed": -1})", 400,
       "the value for --seed must be an integer from 0 to 4294967295, not '-1'",
       {"--seed", "-1", "pint"}},
      {"CycleLimitZero", R"({"stimulus": "pint", "cycles": 0})", 400,
       "maximum cycles must be greater than zero", {"pint", "0"}},
      {"CycleLimitOver", R"({"stimulus": "pint", "cycles": 5001})", 400,
       "maximum cycles must be at most 5000", {}},
      {"PrimeCycles", R"({"stimulus": "pint", "prime": {"stimulus": "pond", "cycles": "x"}})", 400,
       "invalid number of cycles - 'x'", {}},
      {"PrimeIllegal", R"({"stimulus": "pint", "prime": {"stimulus": "po#d", "cycles": 3}})", 400,
       "illegal character '#' encountered in input 'po#d'", {}},
      {"MalformedJson", R"({"stimulus": "pint",)", 400, "the request body is not JSON", {}},
      {"NotAnObject", R"(["pint"])", 400, "the request body must be a JSON object", {}},
      {"NoStimulus", R"({"seed": 1})", 400, "the request has no \"stimulus\"", {}},
      {"UnknownField", R"({"stimulus": "pint", "cycle": 10})", 400, "unknown field \"cycle\"", {}},
  };
}

void PrintTo(const BadRequest& c, std::ostream* out) { *out << c.name; }

class VelmviewBadRequestTest : public VelmviewApiTest,
                               public ::testing::WithParamInterface<BadRequest> {};

TEST_P(VelmviewBadRequestTest, IsRefusedWithVelmsMessage) {
  const BadRequest& c = GetParam();
  for (const char* path : {"/api/run", "/api/export"}) {
    std::string body = c.body;
    // The export's body names its format too.
    if (std::string(path) == "/api/export" && body.front() == '{' && body.back() == '}') {
      // Inserting after the opening brace turns {"seed": 1} into {"format": "acts", "seed": 1}.
      // The malformed body ends in a comma and the array starts with a bracket, so both are sent
      // unchanged, and they are refused before a format could matter.
      body.insert(1, R"("format": "acts", )");
    }
    httplib::Result answer = post(path, body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status) << path;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    // Comparing the whole body also proves that the answer holds nothing besides "error".
    EXPECT_EQ(answer->body, json({{"error", c.message}}).dump()) << path;
  }
  if (c.velmArguments.empty()) return;
  // No directory is set for this run, so --nofiles keeps velm from leaving output in the tests'
  // working directory.
  std::vector<std::string> arguments = {"-q", "--nofiles"};
  arguments.insert(arguments.end(), c.velmArguments.begin(), c.velmArguments.end());
  ProgramOutcome velm = runProgram(VELM_BINARY, arguments);
  // rfind with position 0 is a test for a prefix: velm may print more after its message.
  EXPECT_EQ(velm.err.rfind("VELM error: " + c.message + ".\n", 0), 0u) << velm.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, VelmviewBadRequestTest, ::testing::ValuesIn(badRequests()),
                         [](const auto& info) { return std::string(info.param.name); });

// A run that would report every unit of every cycle (noise makes every
// activation positive, and the minimum is near 0), gigabytes over 5,000
// cycles, is ended before it takes the machine's memory.
TEST_F(VelmviewApiTest, EndsARunThatReportsTooMuch) {
  // MinReadingPhonology at 1 keeps the word from being named, so naming cannot end the run before
  // its report grows past the limit.
  httplib::Result answer = post("/api/run", R"({"stimulus": "e", "minimum": 1e-30,
      "cycles": 5000, "parameters": {"MinReadingPhonology": 1, "OrthlexNoise": 0.05,
      "PhonlexNoise": 0.05, "SemanticsNoise": 0.05}})");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 400);
  // Only the first 200 characters are compared, so that a run wrongly allowed to finish does not
  // put megabytes into the failure message. The expected text must stay shorter than that.
  EXPECT_EQ(answer->body.substr(0, 200), json({{"error", "the run reports more than 64 MB of activations; raise "
                                          "the minimum or lower the cycle limit"}})
                              .dump());
  // The ended run must have left the server able to serve another.
  httplib::Result after = post("/api/run", R"({"stimulus": "pint", "cycles": 2})");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

// 64 KB of body are taken, one byte more is refused before any run.
TEST_F(VelmviewApiTest, RefusesABodyOver64Kilobytes) {
  std::string body = R"({"stimulus": "pint", "cycles": 3})";
  // JSON allows white space after the value, so padding brings the body to exactly 65,536 bytes
  // without changing the request. Only the size tells the two posts apart: 65,536 passes and
  // 65,537 does not.
  std::string fits = body + std::string(65536 - body.size(), ' ');
  httplib::Result taken = post("/api/run", fits);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->status, 200);
  httplib::Result refused = post("/api/run", fits + " ");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 413);
  EXPECT_EQ(refused->body, json({{"error", "request body over 65536 bytes"}}).dump());
}

// As many runs as cores are served at once; one more is refused with 503
// while they run. The runs are the longest a request can ask for (a prime
// and a stimulus of 5,000 cycles each, never named), reporting nothing, so
// that they overlap however the machine schedules them; a sanitizer
// build's runs are slow enough at a tenth of that.
TEST_F(VelmviewApiTest, RefusesARunBeyondTheCores) {
#if defined(__SANITIZE_ADDRESS__)
  const int cycles = 500;
#else
  const int cycles = 5000;
#endif
  json slow = {{"stimulus", "pint"},
               {"cycles", cycles},
               {"minimum", 1},
               {"prime", {{"stimulus", "pond"}, {"cycles", cycles}}},
               {"parameters", {{"MinReadingPhonology", 1}}}};
  // The server's limit is the number of cores of the same machine, and its refusal states that
  // number. On 4 cores, 5 requests are sent and the message must say 4.
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  // Sized before any thread starts: each thread writes only its own element, which needs no lock
  // as long as the vectors do not grow.
  std::vector<int> statuses(static_cast<size_t>(cores) + 1);
  std::vector<std::string> bodies(statuses.size());
  // Every client is connected (one at a time) before the runs are asked
  // for: connections opened all at once overflow the server's short listen
  // queue on a busy machine, and those the kernel retries a second later
  // would miss the runs they should overlap.
  std::vector<std::unique_ptr<httplib::Client>> clients;
  for (size_t i = 0; i < statuses.size(); ++i) {
    clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", server_->port()));
    clients.back()->set_keep_alive(true);
    clients.back()->set_read_timeout(600, 0);
    // This request opens the connection without occupying a run, and keep-alive holds it open for
    // the later Post. A failed ASSERT may return here, since no thread exists yet. Between
    // starting and joining the threads a return would destroy a joinable std::thread, which
    // terminates the program.
    httplib::Result connected = clients.back()->Get("/api/parameters");
    ASSERT_TRUE(connected && connected->status == 200);
  }
  std::vector<std::thread> requests;
  for (size_t i = 0; i < statuses.size(); ++i) {
    // i is captured by value because the loop changes it while the threads run. Everything
    // captured by reference outlives them, as they are joined before the function ends.
    requests.emplace_back([&, i] {
      httplib::Result answer = clients[i]->Post("/api/run", slow.dump(), "application/json");
      // A request without an answer becomes -1, which is neither 503 nor 200 and so fails in the
      // check below.
      statuses[i] = answer ? answer->status : -1;
      bodies[i] = answer ? answer->body : "";
    });
  }
  for (std::thread& request : requests) request.join();
  int refused = 0;
  for (size_t i = 0; i < statuses.size(); ++i) {
    if (statuses[i] == 503) {
      ++refused;
      EXPECT_EQ(bodies[i],
                json({{"error", "busy: " + std::to_string(cores) + " runs are running, try again"}})
                    .dump());
    } else {
      EXPECT_EQ(statuses[i], 200) << bodies[i].substr(0, 200);
    }
  }
  // Which client is refused depends on scheduling, so the loop accepts a 503 at any index and this
  // line demands that there was one.
  EXPECT_GE(refused, 1);
  // The slots are free again.
  httplib::Result after = post("/api/run", R"({"stimulus": "pint", "cycles": 2})");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

// Runs at the same time each have a network of their own: every answer is
// the one the same request gets alone, noise and priming included.
TEST_F(VelmviewApiTest, RunsAtOnceAnswerAsRunsAlone) {
  const std::vector<json> bodies = {
      {{"stimulus", "pint"}, {"seed", 11}, {"parameters", {{"LetterNoise", 0.02}}}},
      {{"stimulus", "mave"}, {"seed", 12}, {"parameters", {{"PhonemeNoise", 0.02}}}},
      {{"stimulus", "yacht"}, {"seed", 13}, {"target", "yacht"}},
      {{"stimulus", "pint"}, {"seed", 14}, {"prime", {{"stimulus", "pond"}, {"cycles", 15}}}},
  };
  std::vector<std::string> alone;
  for (const json& body : bodies) {
    httplib::Result answer = post("/api/run", body.dump());
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    // The whole body is kept as the reference, so the result, the series and every other member
    // must be repeated exactly. This relies on each request having a seed.
    alone.push_back(answer->body);
  }
  // Each body twice, as many at once as the server runs (at least two on
  // any machine), neighbours being different bodies.
  size_t atOnce = std::max(2u, std::thread::hardware_concurrency());
  // Entry i belongs to body i % 4, so entries 0 and 4 are the same request.
  std::vector<std::string> together(2 * bodies.size());
  // The groups keep the test within the server's limit on runs, beyond which it would get 503
  // answers. With 6 at once the groups are 0 to 5 and 6 to 7; std::min cuts the last one short.
  for (size_t first = 0; first < together.size(); first += atOnce) {
    std::vector<std::thread> requests;
    for (size_t i = first; i < std::min(first + atOnce, together.size()); ++i) {
      requests.emplace_back([&, i] {
        httplib::Result answer =
            client().Post("/api/run", bodies[i % bodies.size()].dump(), "application/json");
        together[i] = answer ? answer->body : "no answer";
      });
    }
    // Each group must be finished before the next starts, or more than atOnce runs could overlap.
    for (std::thread& request : requests) request.join();
  }
  for (size_t i = 0; i < together.size(); ++i) {
    EXPECT_TRUE(together[i] == alone[i % bodies.size()]) << bodies[i % bodies.size()].dump();
  }
}

// No path reaches the file system; unknown paths and methods are JSON errors.
TEST_F(VelmviewApiTest, AnswersOnlyItsOwnPaths) {
  struct PathCase {
    const char* method;
    const char* path;
    int status;
    std::string message;
  };
  // The expected messages still contain "../", so these paths reach the server as they were sent
  // and not shortened by the client. "%2e%2e" comes back as "..", which shows that the path is
  // decoded before it is looked up. A known path with the wrong method gives 405, an unknown one
  // 404.
  const PathCase cases[] = {
      {"GET", "/page/../x", 404, "no such page file: ../x"},
      {"GET", "/page/../../CMakeLists.txt", 404, "no such page file: ../../CMakeLists.txt"},
      {"GET", "/page/%2e%2e/API.md", 404, "no such page file: ../API.md"},
      {"GET", "/page/nothing.js", 404, "no such page file: nothing.js"},
      {"GET", "/velmview/API.md", 404, "no such path: /velmview/API.md"},
      {"GET", "/api/run", 405, "GET is not served for /api/run"},
      {"POST", "/api/parameters", 405, "POST is not served for /api/parameters"},
  };
  for (const PathCase& c : cases) {
    httplib::Result answer = std::string(c.method) == "GET"
                                 ? client().Get(c.path)
                                 : client().Post(c.path, "{}", "application/json");
    ASSERT_TRUE(answer) << c.path;
    EXPECT_EQ(answer->status, c.status) << c.path;
    EXPECT_EQ(answer->body, json({{"error", c.message}}).dump()) << c.path;
  }
  httplib::Result page = client().Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_TRUE(page->body == readFile(std::string(SOURCE_DIR) + "/velmview/page/index.html"));
  httplib::Result named = client().Get("/page/index.html");
  ASSERT_TRUE(named);
  EXPECT_TRUE(named->body == page->body);
}

// Every parameter, in table order, with the language's default.
TEST_F(VelmviewApiTest, ListsTheParametersWithTheLanguagesDefaults) {
  httplib::Result answer = client().Get("/api/parameters");
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200);
  json list = json::parse(answer->body);
  EXPECT_EQ(list["language"], "english-sem-1.1.7.1");
  velm::Language language(kLanguageDirectory);
  std::vector<std::string> layers;
  // Runs on across the groups without a reset, so the groups read one after another must give
  // exactly the order of the parameter table.
  int number = 0;
  for (const json& group : list["groups"]) {
    layers.push_back(group["layer"]);
    for (const json& parameter : group["parameters"]) {
      // Must stop the test and not just record a failure: a list that is too long would otherwise
      // ask for a name beyond the table.
      ASSERT_LT(number, velm::kNumParameters);
      const char* name = velm::Parameters::name(number);
      float value = language.defaultParameterValue(name);
      char text[32];
      // "%g" gives at most six significant digits, so the float nearest to 0.2 is shown as "0.2"
      // and not with the digits of its double value.
      std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
      EXPECT_EQ(parameter["name"], name);
      // Narrowing the JSON number to float must give back exactly the language's value, with no
      // tolerance.
      EXPECT_EQ(static_cast<float>(parameter["default"].get<double>()), value) << name;
      EXPECT_EQ(parameter["text"], text) << name;
      EXPECT_EQ(parameter["integer"], velm::Parameters::isInteger(number)) << name;
      EXPECT_EQ(parameter["check"], velm::Parameters::isInteger(number) ? "nonnegative" : "unit");
      ++number;
    }
  }
  // The loop checks only the parameters that are listed; this catches a list that ends too early.
  EXPECT_EQ(number, velm::kNumParameters);
  EXPECT_EQ(layers, (std::vector<std::string>{"General", "Features", "Letters",
                                              "Orthographic lexicon", "Phonological lexicon",
                                              "Phonemes", "GPC route", "Semantics"}));
}

TEST(VelmviewCommandLineTest, StartsOnTheAddressItPrints) {
  // With port 0 the system picks a free port, so the printed line must name the port actually in
  // use. The empty standard error matters as well: the default address must not bring the warning
  // of the next test.
  ServerProcess server(VELMVIEW_BINARY, {"--port", "0", "-l", "english-sem-1.1.7.1"});
  EXPECT_EQ(server.firstLine(), "velmview: english-sem-1.1.7.1 at http://127.0.0.1:" +
                                    std::to_string(server.port()) + "/");
  EXPECT_EQ(server.standardError(), "");
}

// Another loopback address than 127.0.0.1 stands in for an open one.
TEST(VelmviewCommandLineTest, WarnsOfAnotherHost) {
  ServerProcess server(VELMVIEW_BINARY, {"--port", "0", "--host", "127.0.0.2"});
  EXPECT_EQ(server.firstLine(), "velmview: english-sem-1.1.7.1 at http://127.0.0.2:" +
                                    std::to_string(server.port()) + "/");
  EXPECT_EQ(server.standardError(),
            "velmview: warning: listening on 127.0.0.2, which lets other machines run the "
            "network; use 127.0.0.1 unless they should\n");
}

// Both streams are compared in full: what was asked for goes to standard output with status 0,
// errors go to standard error with status 1. Mistakes in the arguments themselves add the hint to
// --help, while a language that cannot be found does not.
TEST(VelmviewCommandLineTest, RefusesBadArguments) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"--version"}, 0, "velmview version 1.2.1.3\n", ""},
      {{"--port", "http"}, 1, "",
       "velmview: --port needs a whole number from 0 to 65535, not 'http'\n"
       "Try 'velmview --help'.\n"},
      {{"--port"}, 1, "", "velmview: option --port needs a value\nTry 'velmview --help'.\n"},
      {{"-x"}, 1, "", "velmview: unknown argument -x\nTry 'velmview --help'.\n"},
      {{"-l", "klingon"}, 1, "", "velmview: Could not find language 'klingon'\n"},
  };
  for (const Case& c : cases) {
    ProgramOutcome outcome = runProgram(VELMVIEW_BINARY, c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments[0];
    EXPECT_EQ(outcome.out, c.out) << c.arguments[0];
    EXPECT_EQ(outcome.err, c.err) << c.arguments[0];
  }
  ProgramOutcome help = runProgram(VELMVIEW_BINARY, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: velmview [OPTION]...\n", 0), 0u);
}

}  // namespace
