/*
 * Turns the fields of a batch line into a command and its checked arguments, without running
 * anything. findCommand picks the command from the first word, and the function for that command
 * then checks the rest, testing the syntax of a number before converting it. A failed check throws
 * an Error, so a value that is returned has passed. A prime command may end in a decay command,
 * which goes through the same checks as one on a line of its own.
 */
#include "driver/batch_command.h"

#include "common/error.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/text.h"
#include "parameters/parameters.h"

namespace velm {

namespace {

// The command words in the order they are tried.
struct CommandWord {
  const char* word;
  BatchCommand command;
};
// Words match only as a whole, so "reset" does not catch "autoreset". ChangeParameter has no entry
// because findCommand falls back to it for parameter names.
constexpr CommandWord kCommandWords[] = {
    {"quit", BatchCommand::Quit},           {"reset", BatchCommand::Reset},
    {"autoreset", BatchCommand::AutoReset}, {"decay", BatchCommand::Decay},
    {"noinput", BatchCommand::NoInput},     {"prime", BatchCommand::Prime},
    {"semtarget", BatchCommand::SemTarget},
};

const char* plural(int count, const char* one, const char* more) {
  return count == 1 ? one : more;
}

// The caller supplies the range message, as it is worded differently for one value and for five.
float decayValue(const std::string& field, const char* rangeMessage) {
  if (!isReal(field)) {
    throw Error(formatMessage("invalid decay parameter value '%s'", field.c_str()));
  }
  float value = toFloat(field);
  // The range is tested after rounding to float: 1.00000001 has become 1 and passes, while 1e99
  // has become an infinity and fails.
  if (!(value >= 0.0f && value <= 1.0f)) throw Error(rangeMessage);
  return value;
}

}  // namespace

// decayMessage labels the values by their position, so a change of order here has to be made there
// too.
const std::array<int, 5> kDecayParameters = {param::LetterDecay, param::OrthlexDecay,
                                             param::SemanticsDecay, param::PhonlexDecay,
                                             param::PhonemeDecay};

BatchCommand findCommand(const std::string& word) {
  for (const CommandWord& c : kCommandWords) {
    if (equalsIgnoreCase(word, c.word)) return c.command;
  }
  // Command words have been tried first, so a parameter with the same name as one of them would
  // not be found here.
  if (Parameters::exists(word)) return BatchCommand::ChangeParameter;
  throw Error(formatMessage("unrecognised instruction '%s'", word.c_str()));
}

void checkNoArguments(const std::vector<std::string>& fields, const char* command) {
  // The command word is fields[0], so a size of 2 already means one argument too many.
  if (fields.size() >= 2) {
    throw Error(formatMessage("unexpected data following %s command - '%s'", command,
                              fields[1].c_str()));
  }
}

bool autoResetSwitch(const std::vector<std::string>& fields) {
  bool on = fields.size() >= 2 && equalsIgnoreCase(fields[1], "on");
  bool off = fields.size() >= 2 && equalsIgnoreCase(fields[1], "off");
  // A missing word and a wrong word get the same message, and this comes before the test for extra
  // fields: "autoreset maybe now" is reported for "maybe".
  if (!on && !off) throw Error("autoreset command needs to be followed by either ON or OFF");
  if (fields.size() >= 3) {
    throw Error(formatMessage("unexpected data following autoreset command - '%s'",
                              fields[2].c_str()));
  }
  return on;
}

void checkSemTargetFields(const std::vector<std::string>& fields) {
  if (fields.size() >= 3) {
    throw Error(formatMessage("unexpected data following SemTarget command - '%s'",
                              fields[2].c_str()));
  }
  if (fields.size() < 2) throw Error("SemTarget requires a semantics unit name");
}

DecayCommand checkDecayCommand(const std::vector<std::string>& fields) {
  DecayCommand command;
  // The word is checked again because primeFollowUp passes on whatever follows the stimulus, which
  // need not be a command.
  if (equalsIgnoreCase(fields.at(0), "noinput")) {
    command.noInput = true;
  } else if (!equalsIgnoreCase(fields[0], "decay")) {
    throw Error(formatMessage(
        "'%s' is invalid. Only the DECAY or NOINPUT commands are valid in this context",
        fields[0].c_str()));
  }
  const char* name = command.noInput ? "noinput" : "decay";
  size_t count = fields.size();
  // The count includes the command word: 2 fields give the cycles alone, 3 add one value shared by
  // all five parameters, and 7 add a value for each.
  if (count != 2 && count != 3 && count != 7) {
    throw Error(formatMessage("%s command should have 1, 2 or 6 arguments", name));
  }
  // The test has to come before toInt32, which would turn a number that is too large into the end
  // of the range instead of refusing it.
  if (!isInt32(fields[1])) {
    throw Error(formatMessage("invalid number of cycles for %s command - '%s'", name,
                              fields[1].c_str()));
  }
  command.cycles = toInt32(fields[1]);
  if (command.cycles < 1) {
    throw Error(formatMessage("number of cycles must be greater than zero for %s command", name));
  }
  if (count == 3) {
    float value = decayValue(fields[2], "decay parameter value must be between 0.0 and 1.0");
    command.values = std::array<float, 5>{value, value, value, value, value};
  } else if (count == 7) {
    std::array<float, 5> values;
    for (size_t i = 0; i < values.size(); ++i) {
      // Fields 0 and 1 are the word and the cycles, so the values run from fields[2] to fields[6].
      values[i] = decayValue(fields[i + 2], "decay parameter values must be between 0.0 and 1.0");
    }
    command.values = values;
  }
  return command;
}

std::string decayMessage(const DecayCommand& command) {
  const char* cycles = plural(command.cycles, "cycle", "cycles");
  if (!command.values) {
    return command.noInput ? formatMessage("Ran %d %s with no input", command.cycles, cycles)
                           : formatMessage("Ran %d decay %s", command.cycles, cycles);
  }
  const std::array<float, 5>& v = *command.values;
  // For "noinput 3 0.5" the text begins "Ran 3 cycles with no input. Decay levels: Letter 0.5",
  // and the shared value is shown for all five.
  return formatMessage(
      "Ran %d %s %s. Decay levels: Letter %g Orth %g Sem %g Phon %g Phoneme %g", command.cycles,
      cycles, command.noInput ? "with no input" : "of decay", static_cast<double>(v[0]),
      static_cast<double>(v[1]), static_cast<double>(v[2]), static_cast<double>(v[3]),
      static_cast<double>(v[4]));
}

int primeCycles(const std::vector<std::string>& fields) {
  // The word, the cycles and the stimulus make three fields; whatever comes after them is left to
  // primeFollowUp.
  if (fields.size() < 3) {
    throw Error("prime command needs the number-of-cycles and the priming stimulus");
  }
  if (!isInt32(fields[1])) {
    throw Error(formatMessage("invalid number of cycles - '%s'", fields[1].c_str()));
  }
  int cycles = toInt32(fields[1]);
  if (cycles < 1) throw Error("number of cycles must be greater than zero for priming");
  return cycles;
}

std::optional<DecayCommand> primeFollowUp(const std::vector<std::string>& fields) {
  // Needs at least three fields, which a successful primeCycles on the same fields guarantees;
  // with fewer, this iterator would lie past the end.
  auto rest = fields.begin() + 3;
  // "prime 5 cat then decay 3" leaves "decay 3" to be checked as a command of its own. A "then"
  // with nothing after it counts as no follow-up.
  if (rest != fields.end() && equalsIgnoreCase(*rest, "then")) ++rest;
  if (rest == fields.end()) return std::nullopt;
  return checkDecayCommand(std::vector<std::string>(rest, fields.end()));
}

std::string primeMessage(const std::string& stimulus, int cycles) {
  return formatMessage("VELM Model primed with %s for %d %s", stimulus.c_str(), cycles,
                       cycles < 2 ? "cycle" : "cycles");
}

std::optional<float> parameterChangeValue(const std::vector<std::string>& fields) {
  if (fields.size() >= 3) {
    throw Error(formatMessage("unexpected data following change-parameter command - '%s'",
                              fields[2].c_str()));
  }
  // A parameter name alone means the same as "default". The list must hold at least the name,
  // since an empty one would get as far as reading fields[1].
  if (fields.size() == 1 || equalsIgnoreCase(fields[1], "default")) return std::nullopt;
  if (!isReal(fields[1])) {
    throw Error(formatMessage("expected a value or 'default' following '%s'", fields[0].c_str()));
  }
  // Only the syntax has been tested so far; whether the parameter can take the value is for
  // checkParameterValue.
  return toFloat(fields[1]);
}

void checkParameterValue(const std::string& name, float value) {
  // Parameters::check classifies the value and the cases word the refusal. A new kind of refusal
  // needs a case here, or the function would return as it does for a valid value.
  switch (Parameters::check(name, value)) {
    case ParameterCheck::Valid:
      return;
    case ParameterCheck::NotInteger:
      throw Error(formatMessage("the value for %s must be an integer", name.c_str()));
    case ParameterCheck::Negative:
      throw Error(formatMessage("the value for %s cannot be less than zero", name.c_str()));
    case ParameterCheck::AboveOne:
      throw Error(formatMessage("the value for %s cannot exceed 1.0", name.c_str()));
  }
}

}  // namespace velm
