// exportFile: a run's download in the format asked for: velm's activation
// file as it is, the CSV velmcsv makes of it, or the SVG velmplot draws of
// it (with their default settings), each named after the activation file.
#ifndef VELMVIEW_EXPORT_FILE_H_
#define VELMVIEW_EXPORT_FILE_H_

#include <string>

#include "velmview/stimulus_run.h"

namespace velmview {

struct ExportFile {
  std::string body;
  std::string contentType;
  std::string fileName;  // "pint.acts", "pint.csv", "pint.svg"
};

// `format` is "acts", "csv" or "svg".
ExportFile exportFile(const StimulusRun& run, const std::string& format);

}  // namespace velmview

#endif  // VELMVIEW_EXPORT_FILE_H_
