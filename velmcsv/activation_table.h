// writeActivationRows: an activation-level file as one CSV row per reported
// value, with the columns file, stimulus, cycle, layer, position, unit,
// activation. The stimulus is the one the cycle's visual-feature lines
// show, without the blanks "+" that pad it to the layer's width. The
// layer is the file's own tag: L (letters), Orth, SEM, Phon, GPC and GPCR
// (the rule route's output and body output), P (phonemes), and the totals
// TL, TO, TSEM, TP, TGPC, TGPCR, TPh as layers of their own (no position, no
// unit). Position is set for L, GPC, GPCR and P; the unit is the letter,
// phoneme, spelling, semantic unit or pronunciation as written. The
// activation is copied as written. The visual-feature lines (what was
// presented, not activations) and the rule route's trace are left out.
#ifndef VELMCSV_ACTIVATION_TABLE_H_
#define VELMCSV_ACTIVATION_TABLE_H_

#include "analysis/csv_writer.h"
#include "analysis/line_input.h"

namespace velmcsv {

// The header row of the table.
const std::vector<std::string>& activationColumns();

// Reads the rest of `input`, skipping comment and blank lines, and writes
// its rows, naming `file` in each. Throws Error on any other line that is
// not of the format.
void writeActivationRows(analysis::LineInput& input, const std::string& file,
                         analysis::CsvWriter& out);

// Converts one line (not a comment); false when it is not of the format.
// Lines that carry no value leave `row` empty.
bool activationRow(const std::string& line, std::vector<std::string>& row);

}  // namespace velmcsv

#endif  // VELMCSV_ACTIVATION_TABLE_H_
