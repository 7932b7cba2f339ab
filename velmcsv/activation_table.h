// writeActivationTable: an activation-level file as one CSV row per reported
// value, with the columns cycle, layer, position, unit, activation. The
// layer is the file's own tag: L (letters), Orth, SEM, Phon, GPC and GPCR
// (the rule route's output and body output), P (phonemes), and the totals
// TL, TO, TSEM, TP, TGPC, TGPCR, TPh as layers of their own (no position, no
// unit). Position is set for L, GPC, GPCR and P; the unit is the letter,
// phoneme, spelling, semantic unit or pronunciation as written. The
// activation is copied as written. The visual-feature lines (what was
// presented, not activations) and the rule route's trace are left out.
#ifndef VELMCSV_ACTIVATION_TABLE_H_
#define VELMCSV_ACTIVATION_TABLE_H_

#include "velmcsv/csv_writer.h"
#include "analysis/line_input.h"

namespace velmcsv {

// Reads the rest of `input`, skipping comment and blank lines. Throws Error
// on any other line that is not of the format.
void writeActivationTable(analysis::LineInput& input, CsvWriter& out);

// Converts one line (not a comment); false when it is not of the format.
// Lines that carry no value leave `row` empty.
bool activationRow(const std::string& line, std::vector<std::string>& row);

}  // namespace velmcsv

#endif  // VELMCSV_ACTIVATION_TABLE_H_
