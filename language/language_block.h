// The language information block: the loaded language's descriptive
// properties, the sizes of its alphabets, lexicons, semantic network and rule
// lists, and the layer sizes of the Model built from it. Printed on standard
// output at start-up and copied, every line prefixed with "; ", into the
// result files.
#ifndef VELM_LANGUAGE_LANGUAGE_BLOCK_H_
#define VELM_LANGUAGE_LANGUAGE_BLOCK_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace velm {

class Model;

// The block's lines for `model`, each starting with `prefix` and ending with
// a line feed.
std::string languageBlock(const Model& model, std::string_view prefix);

// Writes languageBlock(model, prefix) to `out`.
void printLanguageBlock(std::FILE* out, const Model& model, std::string_view prefix);

}  // namespace velm

#endif  // VELM_LANGUAGE_LANGUAGE_BLOCK_H_
