// The commands of batch input: recognising the command word and checking the
// arguments of each command. Everything here is independent of the network;
// the interpreter (batch_interpreter.h) carries the commands out. Every check
// raises an Error with the message the interpreter reports as "error: %s".
#ifndef VELM_DRIVER_BATCH_COMMAND_H_
#define VELM_DRIVER_BATCH_COMMAND_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velm {

enum class BatchCommand { Quit, Reset, AutoReset, Decay, NoInput, Prime, SemTarget, ChangeParameter };

// The command of `word` (letter case ignored): quit, reset, autoreset, decay,
// noinput, prime, semtarget, else a parameter name. Raises "unrecognised
// instruction '%s'" for any other word.
BatchCommand findCommand(const std::string& word);

// Refuses a second field after a command that takes none (quit, reset):
// "unexpected data following <command> command - '%s'".
void checkNoArguments(const std::vector<std::string>& fields, const char* command);

// The switch of "autoreset ON|OFF": true for on.
bool autoResetSwitch(const std::vector<std::string>& fields);

// Checks the field count of "semtarget NAME".
void checkSemTargetFields(const std::vector<std::string>& fields);

// The parameters set by a decay or noinput command with values, in the order
// the values are given: Letter, Orth, Sem, Phon, Phoneme.
extern const std::array<int, 5> kDecayParameters;

// A checked "decay N [values]" or "noinput N [values]" command.
struct DecayCommand {
  bool noInput = false;
  int cycles = 0;
  // The decay values: none, one for all five parameters, or five.
  std::optional<std::array<float, 5>> values;
};

// Checks a decay or noinput command (also when it follows "prime").
DecayCommand checkDecayCommand(const std::vector<std::string>& fields);

// "Ran 5 decay cycles", "Ran 1 cycle with no input", or with values
// "Ran 5 cycles of decay. Decay levels: Letter 0.5 ...".
std::string decayMessage(const DecayCommand& command);

// "prime N STIMULUS [then] [decay or noinput command]": the number of
// priming cycles.
int primeCycles(const std::vector<std::string>& fields);
// The checked decay or noinput command after the priming stimulus, if any.
std::optional<DecayCommand> primeFollowUp(const std::vector<std::string>& fields);
// "VELM Model primed with %s for %d %s".
std::string primeMessage(const std::string& stimulus, int cycles);

// The value of "PARAMETER [VALUE|default]"; none means the language default.
std::optional<float> parameterChangeValue(const std::vector<std::string>& fields);
// Refuses a value the parameter `name` cannot take, naming it as written.
void checkParameterValue(const std::string& name, float value);

}  // namespace velm

#endif  // VELM_DRIVER_BATCH_COMMAND_H_
