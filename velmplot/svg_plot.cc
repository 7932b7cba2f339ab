/*
 * Builds the SVG document as one string, from the page down to single lines and labels. renderSvg
 * adds up the panel heights, fixes a cycle range shared by all the panels and then stacks them
 * from top to bottom. For each panel, panelGroup makes a Frame, which converts cycles and
 * activations to pixels, and the drawing helpers go through it. A line's index within its panel
 * sets its colour in both the plot and the legend. The trace must have at least one cycle, which
 * the reader guarantees.
 */
#include "velmplot/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "velmplot/xml_text.h"

namespace velmplot {
namespace {

// Page geometry in pixels.
constexpr double kWidth = 920;
constexpr double kPlotLeft = 60;
constexpr double kPlotWidth = 600;
// Follows from the plot's edges: 60 + 600 + 24 puts the legend at 684.
constexpr double kLegendLeft = kPlotLeft + kPlotWidth + 24;
constexpr double kPageTop = 58;      // room for the title lines
constexpr double kPanelTitle = 26;   // from panel top to plot top
constexpr double kPlotHeight = 170;
constexpr double kPanelBottom = 44;  // tick labels and axis title
constexpr double kLegendRow = 16;

// Ten colours that stay apart from each other (Tableau 10); lines beyond
// ten repeat them dashed.
constexpr const char* kColours[] = {"#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f",
                                    "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#bab0ac"};
constexpr int kColourCount = sizeof kColours / sizeof kColours[0];

// Every coordinate and size passes through here, so the image is precise to a tenth of a pixel.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// One panel's mapping from data to page. The cycle range must not be empty, since x divides by its
// length; renderSvg sees to that.
struct Frame {
  double top;       // of the plot area
  double firstCycle;
  double lastCycle;

  double x(double cycle) const {
    return kPlotLeft + (cycle - firstCycle) / (lastCycle - firstCycle) * kPlotWidth;
  }
  double y(double activation) const {
    // SVG's y grows downwards, hence the subtraction: activation 0.25 lies 0.75 * 170 = 127.5
    // pixels below the top. Values outside 0 to 1 are drawn on the nearer edge.
    return top + (1.0 - std::clamp(activation, 0.0, 1.0)) * kPlotHeight;
  }
};

// A step of 1, 2 or 5 times a power of ten that gives at most ten ticks.
int cycleStep(double span) {
  // Tries 1, 2, 5, 10, 20, 50 and so on, and takes the first that fits. For a span of 137, a step
  // of 10 leaves 13.7 intervals, so the step becomes 20.
  for (int scale = 1;; scale *= 10) {
    for (int factor : {1, 2, 5}) {
      if (span / (factor * scale) <= 10) return factor * scale;
    }
  }
}

double panelHeight(const PanelPlan& panel) {
  double legend = kLegendRow * static_cast<double>(panel.lines.size());
  // The taller of plot and legend counts. Ten legend rows take 160 pixels and fit beside the plot;
  // eleven take 176 and make the panel grow. renderSvg uses this height both for the page and for
  // placing the next panel.
  return kPanelTitle + std::max(kPlotHeight, legend) + kPanelBottom;
}

// Content and extra attributes go in as they are, so callers must pass text from the input through
// xmlText first.
std::string text(double x, double y, const std::string& content, const std::string& extra = "") {
  return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\"" + extra + ">" + content +
         "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const std::string& extra) {
  return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
         "\" y2=\"" + number(y2) + "\"" + extra + "/>\n";
}

std::string axes(const Frame& frame) {
  std::string out = "<g class=\"axes\">\n";
  out += "<rect x=\"" + number(kPlotLeft) + "\" y=\"" + number(frame.top) + "\" width=\"" +
         number(kPlotWidth) + "\" height=\"" + number(kPlotHeight) +
         "\" fill=\"none\" stroke=\"#444\"/>\n";
  for (int i = 0; i <= 4; ++i) {
    double activation = i / 4.0;
    double y = frame.y(activation);
    // Grid lines at 0 and 1 would fall on the frame, so only the three between are drawn.
    if (i > 0 && i < 4) out += line(kPlotLeft, y, kPlotLeft + kPlotWidth, y, " stroke=\"#ddd\"");
    char label[8];
    std::snprintf(label, sizeof label, "%.2f", activation);
    out += text(kPlotLeft - 6, y + 4, label, " text-anchor=\"end\"");
  }
  // For cycles 1 to 100 the range runs from 0 to 102; the step is 20 and the ticks stand at 0, 20
  // and on to 100. The first tick is the first multiple of the step that is not before the range.
  int step = cycleStep(frame.lastCycle - frame.firstCycle);
  double bottom = frame.top + kPlotHeight;
  // 64 bits: the tick after the largest cycle a file can hold (2^31 - 1)
  // must not wrap around to a negative one and start the axis over.
  for (long long cycle = static_cast<long long>(std::ceil(frame.firstCycle / step)) * step;
       cycle <= frame.lastCycle; cycle += step) {
    double x = frame.x(cycle);
    out += line(x, bottom, x, bottom + 4, " stroke=\"#444\"");
    out += text(x, bottom + 16, std::to_string(cycle), " text-anchor=\"middle\"");
  }
  out += text(kPlotLeft + kPlotWidth / 2, bottom + 34, "cycle", " text-anchor=\"middle\"");
  out += text(14, frame.top + kPlotHeight / 2, "activation",
              " text-anchor=\"middle\" transform=\"rotate(-90 14 " +
                  number(frame.top + kPlotHeight / 2) + ")\"");
  return out + "</g>\n";
}

std::string stroke(int index) {
  std::string out = " stroke=\"" + std::string(kColours[index % kColourCount]) + "\"";
  // Index 10 is the first to come back to the first colour, now dashed.
  if (index >= kColourCount) out += " stroke-dasharray=\"6 3\"";
  return out;
}

// One polyline per run of consecutive file cycles; a lone point is drawn as
// a dot by the round line cap.
std::string seriesLines(const Frame& frame, const Series& series, int index) {
  std::string out = "<g class=\"series\" data-label=\"" + xmlText(series.label) + "\"" +
                    stroke(index) +
                    " stroke-width=\"1.8\" fill=\"none\" stroke-linecap=\"round\" "
                    "stroke-linejoin=\"round\">\n";
  const std::vector<Point>& points = series.points;
  // Ordinals, not cycle numbers, decide what is consecutive. Points with ordinals 0, 1, 2 and 5
  // give two polylines, one of three points and one of a single point.
  for (size_t begin = 0; begin < points.size();) {
    size_t end = begin + 1;
    while (end < points.size() && points[end].ordinal == points[end - 1].ordinal + 1) ++end;
    out += "<polyline points=\"";
    for (size_t i = begin; i < end; ++i) {
      out += number(frame.x(points[i].cycle)) + "," + number(frame.y(points[i].activation)) + " ";
    }
    // The lone point is written a second time because a polyline needs two points to have a
    // segment; the round caps turn that zero-length segment into the dot.
    if (end - begin == 1) {
      out += number(frame.x(points[begin].cycle)) + "," +
             number(frame.y(points[begin].activation));
    }
    // The loop leaves a space after its last point, except where the repeated point was added.
    if (out.back() == ' ') out.pop_back();
    out += "\"/>\n";
    begin = end;
  }
  return out + "</g>\n";
}

std::string legend(const Frame& frame, const PanelPlan& panel) {
  std::string out = "<g class=\"legend\">\n";
  for (size_t i = 0; i < panel.lines.size(); ++i) {
    // Rows are kLegendRow apart, the same distance panelHeight reckons with; change both together
    // or long legends run into the next panel.
    double y = frame.top + 8 + kLegendRow * static_cast<double>(i);
    out += "<g class=\"legend-entry\">\n";
    out += line(kLegendLeft, y, kLegendLeft + 22, y, stroke(static_cast<int>(i)) +
                                                         " stroke-width=\"2\"");
    out += text(kLegendLeft + 28, y + 4, xmlText(panel.lines[i]->label));
    out += "</g>\n";
  }
  return out + "</g>\n";
}

std::string namedMark(const Frame& frame, int cycle) {
  double x = frame.x(cycle);
  std::string out = "<g class=\"named-mark\">\n";
  out += line(x, frame.top, x, frame.top + kPlotHeight,
              " stroke=\"#222\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\"");
  // Anchored at its end, the label extends to the left of the mark, which keeps a late cycle's
  // label out of the legend column.
  out += text(x, frame.top - 4, "named at cycle " + std::to_string(cycle),
              " text-anchor=\"end\" font-size=\"11\" fill=\"#222\"");
  return out + "</g>\n";
}

std::string thresholdLine(const Frame& frame, double threshold) {
  double y = frame.y(threshold);
  std::string out = "<g class=\"threshold\">\n";
  out += line(kPlotLeft, y, kPlotLeft + kPlotWidth, y,
              " stroke=\"#888\" stroke-width=\"1\" stroke-dasharray=\"2 3\"");
  out += text(kPlotLeft + 4, y - 4, "naming threshold", " font-size=\"10\" fill=\"#666\"");
  return out + "</g>\n";
}

std::string panelGroup(const ActivationTrace& trace, const PanelPlan& panel, double top,
                       const Frame& range) {
  // Only the cycles of `range` are used; its top is a placeholder, as each panel has its own.
  Frame frame{top + kPanelTitle, range.firstCycle, range.lastCycle};
  std::string out = "<g class=\"panel\" id=\"panel-" + std::string(layerName(panel.layer)) + "\">\n";
  out += text(kPlotLeft, top + 16, xmlText(layerTitle(panel.layer)),
              " class=\"panel-title\" font-weight=\"bold\"");
  out += axes(frame);
  if (panel.lines.empty()) {
    out += text(kPlotLeft + kPlotWidth / 2, frame.top + kPlotHeight / 2,
                "no unit reported above the minimum", " text-anchor=\"middle\" fill=\"#888\"");
  }
  if (panel.layer == Layer::Phonemes && trace.threshold) {
    out += thresholdLine(frame, *trace.threshold);
  }
  // SVG paints in document order, so the curves cover the grid and threshold line, and the naming
  // mark below covers the curves.
  for (size_t i = 0; i < panel.lines.size(); ++i) {
    out += seriesLines(frame, *panel.lines[i], static_cast<int>(i));
  }
  if (trace.namedCycle) out += namedMark(frame, *trace.namedCycle);
  out += legend(frame, panel);
  return out + "</g>\n";
}

// The result is plain text, and the caller escapes it as a whole.
std::string subtitle(const ActivationTrace& trace, const std::string& source) {
  std::string out = source;
  if (trace.minimum) {
    char text[64];
    std::snprintf(text, sizeof text, "; activations below %g are not in the file", *trace.minimum);
    out += text;
  }
  if (!trace.namedCycle) out += "; no naming cycle shown";
  return out;
}

}  // namespace

std::string renderSvg(const ActivationTrace& trace, const std::vector<PanelPlan>& panels,
                      const std::string& source) {
  // The height has to be summed before any drawing, because the opening svg tag states it.
  double height = kPageTop;
  for (const PanelPlan& panel : panels) height += panelHeight(panel);
  height += 8;
  // The cycle axis starts one before the first cycle: the state before it.
  double first = std::max(0, trace.cycles.front() - 1);
  // Keeps the range at least one cycle long. A file with cycle 0 alone would otherwise start and
  // end at 0, and Frame::x would divide by zero.
  double last = std::max<double>(trace.cycles.back(), first + 1);
  last += (last - first) * 0.02;  // keeps the last cycle's mark off the frame
  Frame range{0, first, last};

  // Without feature lines in the first cycle the stimulus is empty, and the title names the source
  // instead.
  std::string title = "Activation levels of " + (trace.stimulus.empty() ? source : trace.stimulus);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(kWidth) +
         "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(kWidth) + " " +
         number(height) + "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\"" +
         " font-size=\"12\">\n";
  out += "<title>" + xmlText(title) + "</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  out += text(kPlotLeft, 24, xmlText(title), " font-size=\"17\" font-weight=\"bold\"");
  out += text(kPlotLeft, 42, xmlText(subtitle(trace, source)), " fill=\"#555\"");
  double top = kPageTop;
  for (const PanelPlan& panel : panels) {
    out += panelGroup(trace, panel, top, range);
    top += panelHeight(panel);
  }
  return out + "</svg>\n";
}

}  // namespace velmplot
