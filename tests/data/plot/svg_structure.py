# Reads an SVG written by velmplot with an XML parser (so a document that is
# not well-formed fails here) and prints its structure, one line per panel:
#   panel <id> series=<count> polylines=<count> legend=<label|label|...> named=<mark text or ->
# followed by "threshold" lines for panels that draw the naming threshold.
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"

def has_class(element, name):
    return name in element.get("class", "").split()

def text_of(element):
    return "".join(element.itertext())

root = ET.parse(sys.argv[1] if len(sys.argv) > 1 else sys.stdin).getroot()
if root.tag != NS + "svg":
    sys.exit("root element is " + root.tag)
for panel in root.iter(NS + "g"):
    if not has_class(panel, "panel"):
        continue
    groups = list(panel.iter(NS + "g"))
    series = [g for g in groups if has_class(g, "series")]
    polylines = sum(len(list(g.iter(NS + "polyline"))) for g in series)
    legend = [text_of(e.find(NS + "text")) for e in groups if has_class(e, "legend-entry")]
    marks = [text_of(g.find(NS + "text")) for g in groups if has_class(g, "named-mark")]
    labels = [g.get("data-label") for g in series]
    if labels != legend:
        sys.exit("legend %s does not match lines %s" % (legend, labels))
    print("panel %s series=%d polylines=%d legend=%s named=%s" % (
        panel.get("id"), len(series), polylines, "|".join(legend), marks[0] if marks else "-"))
    if any(has_class(g, "threshold") for g in groups):
        print("threshold %s" % panel.get("id"))
