// readSemanticsFile: the lateral links between semantic units.
#ifndef VELM_LANGUAGE_SEMANTICS_FILE_H_
#define VELM_LANGUAGE_SEMANTICS_FILE_H_

#include <string>
#include <vector>

#include "language/language.h"
#include "language/string_index.h"

namespace velm {

// Reads the links of the semantics file at `path`, in file order, resolving
// each from and to field against `unitNames` ("spelling-pronunciation",
// numbered in unit order). A field without "-" names a word and matches
// every unit of that spelling; the units are scanned in order and the scan
// stops at the first unit where both fields have matched, so a homograph
// resolves to the last of its units met before that point. Raises on the
// first fault with the message naming the line.
std::vector<SemanticLink> readSemanticsFile(const std::string& path,
                                            const StringIndex& unitNames);

}  // namespace velm

#endif  // VELM_LANGUAGE_SEMANTICS_FILE_H_
