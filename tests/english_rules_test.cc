// The spelling-sound rules of the default English language, read through the
// velm program (`velm --reg`, `--reglist`, `--irreglist`) on the committed
// language: regular words and nonwords with the pronunciation the rules must
// give and the rule each one is there to show (multi-letter graphemes,
// contexts, inner slots, body rules, output rules and what protection keeps
// from them), the letters every string is translated with, and the share of
// the vocabulary the rules read regularly.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace velm {
namespace {

using testing::ProgramOutcome;
using testing::TempDirectory;

struct RuleCase {
  const char* word;
  const char* pronunciation;
  // A rule name that the trace must hold ("{...}" for a body rule), or "".
  const char* rule;
};

// Real words first, then nonwords (marked), grouped by the rule they show.
const std::vector<RuleCase> kCases = {
    // multi-letter graphemes, list 0
    {"match", "m@C", "(A)tch->C"},
    {"fudge", "f^J", "(A)dge->J"},
    {"eight", "et", "(A)eigh->e"},
    {"night", "nYt", "(A)igh->Y"},
    {"fought", "fat", "(A)ough[t]->a"},
    {"would", "wUd", "(A)ould->Ud"},
    {"school", "skul", "(A)sch->sk"},
    {"schlock", "Slak", "(b)sch[lmntw]->S"},
    {"reign", "ren", "(A)eign->en"},
    {"sign", "sYn", "(A)ign->Yn"},
    {"view", "vyu", "(A)iew->yu"},
    {"earn", "Rn", "(A)ear[lnct]->R"},
    {"fear", "fIr", "(A)ear->Ir"},
    {"hear", "hIr", "(A)ear->Ir"},
    {"fair", "fEr", "(A)air->Er"},
    {"four", "fcr", "(A)our->cr"},
    {"tough", "t^f", "(A)ough->^f"},
    {"league", "lig", "(A)gu[aei]->g"},
    {"plaque", "pl@k", "(e)que->k"},
    {"calm", "kam", "(A)al[m]->a"},
    {"half", "h@f", "(A)al[fv]->@"},
    {"folk", "fok", "(A)ol[k]->o"},
    // c and g before e, i, y; g at the start
    {"cell", "sEl", "(A)c[eiy]->s"},
    {"cyst", "sIst", "(A)c[eiy]->s"},
    {"scene", "sin", "(A)sc[eiy]->s"},
    {"page", "peJ", "(m)g[eiy]->J"},
    {"gem", "JEm", "(b)g[ey]->J"},
    {"got", "gat", "(A)g->g"},
    {"hinge", "hInJ", "(e)n[g][e]->n"},
    // a vowel, a consonant (an inner slot) and e; its r and th variants
    {"cake", "kek", "(A)a[~\\Vrwxy]e->e"},
    {"theme", "Tim", "(A)e[~\\Vrwxy]e->i"},
    {"bike", "bYk", "(A)i[~\\Vrwxy]e->Y"},
    {"hope", "hop", "(A)o[~\\Vrwxy]e->o"},
    {"cute", "kyut", "(A)[bcfhkmpv]u[~\\Vrwxy]e->yu"},
    {"rule", "rul", "(A)u[~\\Vrwxy]e->u"},
    {"type", "tYp", "(A)y[~\\Vrwxy]e->Y"},
    {"range", "renJ", "(e)a[n][g]e->e"},
    {"paste", "pest", "(A)a[s][t]e->e"},
    {"bathe", "beD", "(A)a[t][h]e->e"},
    {"vague", "veg", "(A)a[g]ue->e"},
    {"care", "kEr", "(A)a[r]e->E"},
    {"more", "mcr", "(A)o[r]e->c"},
    {"pure", "pyUr", "(A)[cfmp]u[r]e->yU"},
    {"here", "hIr", "(A)e[r]e->I"},
    // after an inner slot the skipped letter is translated next
    {"squabe", "skweb", "(A)a[~\\Vrwxy]e->e"},
    // the final e: silent, but the vowel of a two-letter word
    {"he", "hi", "(e).e->i"},
    {"horse", "hcrs", "(e)..e->*"},
    // vowels in context
    {"find", "fYnd", "(A)i[n][d]->Y"},
    {"cold", "kold", "(A)o[l][d]->o"},
    {"most", "most", "(A)o[s][t]->o"},
    {"salt", "salt", "(A)a[l][dt]->a"},
    {"bull", "bUl", "(A)[bfp]u[l][l]->U"},
    {"build", "bIld", "(A)ui[l]->I"},
    {"realm", "rElm", "(A)ea[l][mt]->E"},
    {"war", "wcr", "(A)[w]ar->cr"},
    {"word", "wRd", "(A)[w]or->R"},
    {"watch", "waC", "(A)[w]a[~\\Vgkwxy]->a"},
    {"wax", "w@ks", "(A)a->@"},
    {"squad", "skwad", "(A)[q][u]a[~\\Vgkwxy]->a"},
    {"purr", "pR", "(A)[r]r->*"},
    {"book", "bUk", "(A)oo[k]->U"},
    {"town", "tWn", "(A)ow[dln]->W"},
    {"few", "fyu", "(A)[fkmpv]ew->yu"},
    {"cue", "kyu", "(A)[cfhm]ue->yu"},
    {"soup", "sup", "(A)ou[p]->u"},
    {"blah", "bla", "(e)[\\V]h->*"},
    // one accent: the vowel of caught is that of cot except before r
    {"toss", "tas", "(A)o->a"},
    {"dog", "dag", "(A)o->a"},
    {"caught", "kat", "(A)augh[t]->a"},
    // two-letter graphemes, list 2
    {"rain", "ren", "(A)ai->e"},
    {"day", "de", "(A)ay->e"},
    {"saw", "sa", "(A)aw->a"},
    {"seat", "sit", "(A)ea->i"},
    {"chief", "Cif", "(A)ie->i"},
    {"tie", "tY", "(e)ie->Y"},
    {"boat", "bot", "(A)oa->o"},
    {"oil", "Ol", "(A)oi->O"},
    {"moon", "mun", "(A)oo->u"},
    {"out", "Wt", "(A)ou->W"},
    {"show", "So", "(A)ow->o"},
    {"ship", "SIp", "(A)sh->S"},
    {"thin", "TIn", "(A)th->T"},
    {"phone", "fon", "(A)ph->f"},
    {"sing", "sIG", "(A)ng->G"},
    {"knee", "ni", "(b)kn->n"},
    {"write", "rYt", "(b)wr->r"},
    {"lamb", "l@m", "(A)mb->m"},
    {"ghost", "gost", "(b)gh->g"},
    {"ghosts", "gosts", "(b)gh->g"},
    {"psalm", "sam", "(b)ps->s"},
    {"blitz", "blIts", "(A)tz->ts"},
    // one-to-multi, list 3
    {"quit", "kwIt", "(A)qu[\\V]->kw"},
    {"box", "baks", "(e)x->ks"},
    {"next", "nEkst", "(m)x->ks"},
    // single letters by position
    {"yes", "yEs", "(b)y->y"},
    {"my", "mY", "(e)y->Y"},
    {"gym", "JIm", "(A)y->I"},
    {"go", "go", "(e)o->o"},
    {"spa", "spa", "(e)a->a"},
    // body rules: the rime beside the letter-level reading
    {"find", "fYnd", "{(e)ind->Ynd}"},
    {"child", "CYld", "{(e)ild->Yld}"},
    {"cold", "kold", "{(e)old->old}"},
    {"bolt", "bolt", "{(e)olt->olt}"},
    {"roll", "rol", "{(e)oll->ol}"},
    {"most", "most", "{(e)ost->ost}"},
    {"ball", "bal", "{(e)all->al}"},
    {"talk", "tak", "{(e)alk->ak}"},
    {"book", "bUk", "{(e)ook->Uk}"},
    // output rules: voicing of -ed and -s, n before k
    {"jumped", "J^mpt", "(out,e)[ptkfsSCT]d->t"},
    {"hoped", "hopt", "(out,e)[ptkfsSCT]d->t"},
    {"called", "kald", "(e)[\\V]..e[ds]->*"},
    {"played", "pled", "(e)[\\V].e[ds]->*"},
    {"raised", "rezd", "(out,e)[\\V]s[d]->z"},
    {"pens", "pEnz", "(out,e)[bdgvDzZJmnGlr]s->z"},
    {"days", "dez", "(out,e)[eiYoOWucaR]s->z"},
    {"think", "TIGk", "(out,A)n[k]->G"},
    // protection: these s sounds stay voiceless before and after the
    // output rules that would voice them
    {"face", "fes", "(A)c[eiy]->s"},
    {"faced", "fest", "(A)c[eiy]->s"},
    {"dense", "dEns", "(A)[~\\V]s[e]->s"},
    {"base", "bes", "(A)[~\\V][a]s[e]->s"},
    {"house", "hWs", "(A)[o][ou]s[e]->s"},
    {"cried", "krYd", "(e)ied->Yd"},
    {"tries", "trYz", "(e)ies->Yz"},
    // nonwords
    {"blean", "blin", "(A)ea->i"},
    {"frike", "frYk", "(A)i[~\\Vrwxy]e->Y"},
    {"thrain", "Tren", "(A)ai->e"},
    {"plome", "plom", "(A)o[~\\Vrwxy]e->o"},
    {"smurt", "smRt", "(A)ur->R"},
    {"glight", "glYt", "(A)igh->Y"},
    {"snorped", "sncrpt", "(out,e)[ptkfsSCT]d->t"},
    {"blound", "blWnd", "(A)ou->W"},
    {"brays", "brez", "(out,e)[eiYoOWucaR]s->z"},
    {"yinds", "yYndz", "(A)i[n][d]->Y"},
    {"knid", "nId", "(b)kn->n"},
    {"phrint", "frInt", "(A)ph->f"},
    {"wrold", "rold", "{(e)old->old}"},
    {"jutch", "J^C", "(A)tch->C"},
    {"vadge", "v@J", "(A)dge->J"},
    {"zeigh", "ze", "(A)eigh->e"},
    {"mowl", "mWl", "(A)ow[dln]->W"},
    {"spoy", "spO", "(A)oy->O"},
    {"thade", "Ted", "(A)a[~\\Vrwxy]e->e"},
    {"cinge", "sInJ", "(e)n[g][e]->n"},
    // initial gh and ps; u after q and before a consonant is the vowel
    {"ghib", "gIb", "(b)gh->g"},
    {"psint", "sInt", "(b)ps->s"},
    {"qust", "k^st", "(A)u->^"},
    {"squb", "sk^b", "(A)q->k"},
};

struct Reading {
  std::vector<std::string> trace;  // the word, then the names of the rules
  std::string pronunciation;
};

class EnglishRules : public ::testing::Test {
 protected:
  // Runs velm in the source tree, where it finds Languages/, with a fresh
  // HOME so that no defaults file plays a part.
  ProgramOutcome run(const std::vector<std::string>& arguments, const std::string& input = "") {
    ProgramOutcome outcome =
        testing::runProgram(VELM_BINARY, arguments, {SOURCE_DIR, home_.path(), input});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    return outcome;
  }

  // The result lines of a utility run: everything after the language
  // search report, which ends with the line "Trying '...'...ok".
  static std::vector<std::string> resultLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    bool found = false;
    while (std::getline(stream, line)) {
      if (found) lines.push_back(line);
      if (line.rfind("Trying ", 0) == 0 && line.size() >= 2 &&
          line.compare(line.size() - 2, 2, "ok") == 0)
        found = true;
    }
    return lines;
  }

  // `velm --reg` over `words`, one word per input line.
  std::map<std::string, Reading> readAll(const std::vector<std::string>& words) {
    std::string input;
    for (const std::string& word : words) input += word + "\n";
    std::map<std::string, Reading> readings;
    for (const std::string& line : resultLines(run({"--reg"}, input).out)) {
      size_t blank = line.rfind(' ');
      if (blank == std::string::npos) continue;
      Reading reading;
      reading.pronunciation = line.substr(blank + 1);
      std::istringstream trace(line.substr(0, blank));
      for (std::string token; trace >> token;) reading.trace.push_back(token);
      if (!reading.trace.empty()) readings[reading.trace[0]] = reading;
    }
    return readings;
  }

  TempDirectory home_;
};

std::string joined(const std::vector<std::string>& tokens) {
  std::string text;
  for (const std::string& token : tokens) text += (text.empty() ? "" : " ") + token;
  return text;
}

TEST_F(EnglishRules, ReadsWordsAndNonwordsWithTheRuleThatShowsEachPattern) {
  std::vector<std::string> words;
  for (const RuleCase& rule : kCases) words.push_back(rule.word);
  std::map<std::string, Reading> readings = readAll(words);
  for (const RuleCase& rule : kCases) {
    auto found = readings.find(rule.word);
    ASSERT_NE(found, readings.end()) << rule.word << " was not read";
    const Reading& reading = found->second;
    EXPECT_EQ(reading.pronunciation, rule.pronunciation)
        << rule.word << ": " << joined(reading.trace);
    if (*rule.rule == '\0') continue;
    bool used = false;
    for (size_t i = 1; i < reading.trace.size(); ++i) used = used || reading.trace[i] == rule.rule;
    EXPECT_TRUE(used) << rule.word << " does not use " << rule.rule << ": "
                      << joined(reading.trace);
  }
}

// Every letter alone, every pair and a fixed set of longer strings: no
// letter may be left without a rule (" x->?" in the trace).
TEST_F(EnglishRules, LeavesNoLetterOfAToZUntranslated) {
  std::vector<std::string> words;
  for (char a = 'a'; a <= 'z'; ++a) {
    words.push_back(std::string(1, a));
    for (char b = 'a'; b <= 'z'; ++b) words.push_back(std::string{a, b});
  }
  unsigned state = 12345;
  for (int i = 0; i < 3000; ++i) {
    std::string word;
    for (int length = 3 + i % 6; length > 0; --length) {
      state = state * 1103515245u + 12345u;
      word += static_cast<char>('a' + (state >> 16) % 26);
    }
    words.push_back(word);
  }
  std::map<std::string, Reading> readings = readAll(words);
  ASSERT_GE(readings.size(), 26u * 27u);
  for (const auto& [word, reading] : readings) {
    for (const std::string& token : reading.trace) {
      EXPECT_FALSE(token.size() == 4 && token.compare(1, 3, "->?") == 0)
          << word << ": " << joined(reading.trace);
    }
    EXPECT_FALSE(reading.pronunciation.empty()) << word;
  }
}

// --reglist and --irreglist split the vocabulary between them, and at least
// 89 in every 100 lines are read regularly.
TEST_F(EnglishRules, ReadsMostOfTheVocabularyRegularly) {
  std::vector<std::string> regular = resultLines(run({"--reglist"}).out);
  std::vector<std::string> irregular = resultLines(run({"--irreglist"}).out);
  ASSERT_FALSE(regular.empty());
  for (const std::string& line : irregular) {
    EXPECT_NE(line.find(" reg: "), std::string::npos) << line;
  }
  size_t total = regular.size() + irregular.size();
  EXPECT_GT(total, 6000u);
  EXPECT_GE(regular.size() * 100, total * 89)
      << regular.size() << " regular lines of " << total;
}

// The data lines of the committed vocabulary: every line that is neither
// blank nor a "#" comment, as the lists print them.
std::vector<std::string> vocabularyLines() {
  std::ifstream in(std::string(SOURCE_DIR) + "/Languages/english-sem-1.1.7.1/vocabulary");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line[start] != '#') lines.push_back(line);
  }
  return lines;
}

std::string secondField(const std::string& line) {
  std::istringstream fields(line);
  std::string spelling, pronunciation;
  fields >> spelling >> pronunciation;
  return pronunciation;
}

// Each data line of the vocabulary is in exactly one of the two lists, each
// list in the vocabulary's order: --reglist the lines whose pronunciation is
// the rules' reading of their spelling (as --reg reads it), --irreglist the
// others, each followed by " reg: " and that reading.
TEST_F(EnglishRules, RegularAndIrregularListsSplitTheVocabularyExactly) {
  const std::vector<std::string> vocabulary = vocabularyLines();
  ASSERT_GT(vocabulary.size(), 6000u);
  const std::vector<std::string> regular = resultLines(run({"--reglist"}).out);
  std::vector<std::string> irregular, irregularReadings;
  for (const std::string& line : resultLines(run({"--irreglist"}).out)) {
    size_t mark = line.rfind(" reg: ");
    ASSERT_NE(mark, std::string::npos) << line;
    irregular.push_back(line.substr(0, mark));
    irregularReadings.push_back(line.substr(mark + 6));
  }
  std::vector<std::string> spellings;
  for (const std::string& line : vocabulary) spellings.push_back(line.substr(0, line.find(' ')));
  const std::map<std::string, Reading> readings = readAll(spellings);

  size_t r = 0, i = 0;
  for (const std::string& line : vocabulary) {
    auto read = readings.find(line.substr(0, line.find(' ')));
    ASSERT_NE(read, readings.end()) << line;
    const std::string& rules = read->second.pronunciation;
    if (r < regular.size() && regular[r] == line) {
      EXPECT_EQ(secondField(line), rules) << "listed as regular: " << line;
      ++r;
    } else if (i < irregular.size() && irregular[i] == line) {
      EXPECT_NE(secondField(line), rules) << "listed as irregular: " << line;
      EXPECT_EQ(irregularReadings[i], rules) << line;
      ++i;
    } else {
      ADD_FAILURE() << "in neither list, or out of order: " << line;
      return;
    }
  }
  EXPECT_EQ(r, regular.size()) << "lines not in the vocabulary from: "
                               << (r < regular.size() ? regular[r] : "");
  EXPECT_EQ(i, irregular.size()) << "lines not in the vocabulary from: "
                                 << (i < irregular.size() ? irregular[i] : "");
}

}  // namespace
}  // namespace velm
