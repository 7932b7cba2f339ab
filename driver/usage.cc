/*
 * Builds and prints the help text. usageText copies a fixed template and puts the program's name
 * wherever the template has the placeholder, and printUsage writes the result to standard output.
 * The template is never used as a printf format: the placeholder is found by a plain search, so it
 * may occur any number of times and no argument list has to match it.
 */
#include "driver/usage.h"

#include <cstdio>

namespace velm {

namespace {

// The help text as printed; "%s" stands for the name the program was invoked
// by. The gaps inside lines are tab characters.
constexpr std::string_view kUsageTemplate = R"USAGE(
VELM-SEM 1.2.1.3
Usage: %s [OPTIONS]... [WORD] [MAXCYCLES]

Model Alteration Options:

  -l LANGUAGE	use the language specified (default english-sem-1.1.7.1)
  -no VALUE	set the number of units in the visual feature & letter layers
  -np VALUE	set the number of units in the phoneme layer
           	(for -no & -np the default values depend on the language used)
  -P PRM VAL	set parameter PRM to value VAL
  -p FILE	read parameters from FILE
  -s 		give homophones separate entries in the phonological lexicon
  -T name	set the semantic unit that receives external excitation

Simulation Options:

  -c 		continue running cycles until MAXCYCLES is reached, even if the
       		stimuli is named before then
  --seed N	seed the random number generator with N (0 to 4294967295)
       		instead of the time; the result files record the seed used
  -j N, --jobs N
        	spread a batch or stepping run over N worker threads (0: one per
        	processor); the results are those of one thread, and with noise
        	every unit of work draws from a stream of its own
  --progress	show how far a batch or stepping run has got on standard error
        	(shown anyway when standard error is a terminal and standard
        	output is not, unless -q)

Batch File Options:

  -b FILE	process batch file (use '-b --' for stdin)
  --bpart S N	process at most N lines of the batch file, starting at line S
       		(blank & comment lines are ignored for line-counting purposes)
  -x NUM	abort batch jobs when NUM incorrect results have occurred

Stepping Through Parameter Values:

  -S PRM STARTVAL ENDVAL NUMSTEPS
        	run this simulation NUMSTEPS times, starting with parameter
        	PRM set to value STARTVAL and increasing it incrementally so
        	that PRM will be set to ENDVAL on the final step.

  -S2 PRM STARTVAL ENDVAL STEPVAL
        	run this simulation repeatedly, starting with parameter PRM
        	set to value STARTVAL and increasing it by STEPVAL each time.
        	The last repetition will be the one before PRM exceeds ENDVAL.

     These arguments may be used multiple times, for example:
     %s -S GPCOnset 5 7 3 -S ActivationRate 0.2 0.5 4 word

Simulation Output Options:

  -A EXT	set the filename extension for activation files (sets -a)
  -a 		save activation levels
  -e 		report extra information in the screen output & RT/stats files
  -m VALUE	report only activation levels >= VALUE (default 0.02)
  --nofiles	suppress creation of all output files
  -r EXT	set the filename extension for the RT file
  --rdir DIR	Create output files in the directory named DIR
       		DIR will be created if it doesn't exist
  -t 		report simulation duration(s) in ms

Utility Options:

  Simulations are not run when using these options. The described behaviour is
  performed instead. For --reg, --regcheck, and --whammies, multiple
  inputs can be run using I/O redirection. For example:

     %s --reg < inputfilename > outputfilename

  --irreglist	list all the words in the selected language which are irregular
		(the pronunciation produced by the GPC rules does not match the
		vocabulary)
  --reg		read words from stdin and apply GPC rules to them
  --reglist	list all the words in the selected language which are regular
  --whammies	read words from stdin and list whammies for them

Other Options:

  -h, --help	display this help and exit
  -q, --quiet	do not print the normal VELM version numbers, and language
		information on startup
  --version	display version numbers and exit
  -o FILE	read command-line options from FILE

)USAGE";

// Occurs three times in the template: in the usage line, in the -S example and in the --reg
// example.
constexpr std::string_view kNamePlaceholder = "%s";

}  // namespace

// Works in one pass from left to right, alternating a stretch of template with the name. For a
// text "Usage: %s [WORD]" and the name velm, the placeholder is found at 7, "Usage: " and "velm"
// are appended, start becomes 9, and the rest, " [WORD]", is added after the loop.
std::string usageText(std::string_view programName) {
  // The raw string starts with the line feed that follows its opening quote.
  std::string_view text = kUsageTemplate.substr(1);
  std::string result;
  size_t start = 0;
  // The search goes on in the template, not in result, so a name that itself contains %s is copied
  // as it is and the loop still ends.
  for (size_t at = text.find(kNamePlaceholder); at != std::string_view::npos;
       at = text.find(kNamePlaceholder, start)) {
    result.append(text, start, at - start);
    result.append(programName);
    // Steps over both characters of the placeholder; searching again from `at` would find the same
    // one for ever.
    start = at + kNamePlaceholder.size();
  }
  // Adds what follows the last placeholder, or the whole text if there was none. start may equal
  // the text's length, which adds nothing.
  result.append(text, start);
  return result;
}

void printUsage(std::string_view programName) {
  std::string text = usageText(programName);
  // Written by length, so a % in the program name is not read as a conversion, and no line feed is
  // added beyond the text's own.
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace velm
