#!/usr/bin/env python3
"""Writes the save skeletons 292 (horizontal) and 372 (vertical) beside this script as UTF-16
little-endian text with a byte-order mark. Every save starts from one of them."""
import os

MASTERS = [
    ("BodyPage", ["body"]),
    ("HeaderBodyPage", ["before", "body"]),
    ("BodyFooterPage", ["body", "after"]),
    ("HeaderBodyFooterPage", ["before", "body", "after"]),
    ("KimeiBodyPage", ["kimei", "body"]),
    ("KimeiBodyFooterPage", ["kimei", "body", "after"]),
]
REGION_MARGINS = ' margin-top="0mm" margin-bottom="0mm" margin-left="0mm" margin-right="0mm"'


def region(kind):
    if kind == "body":
        return '<fo:region-body%s reference-orientation="0" column-count="1"/>' % REGION_MARGINS
    if kind == "kimei":
        return '<fo:region-before region-name="kimei-region"%s reference-orientation="0"/>' % REGION_MARGINS
    return '<fo:region-%s%s reference-orientation="0"/>' % (kind, REGION_MARGINS)


def skeleton(vertical):
    mode = ' writing-mode="tb-rl"' if vertical else ""
    masters = "\n".join(
        '        <fo:simple-page-master master-name="%s" page-height="297mm" page-width="210mm"'
        ' margin-top="10mm" margin-bottom="10mm" margin-left="10mm" margin-right="10mm"%s>\n'
        "          %s\n"
        "        </fo:simple-page-master>" % (name, mode, "\n          ".join(region(r) for r in regions))
        for name, regions in MASTERS)
    return f"""<?xml version="1.0" encoding="UTF-16"?>
<print>
  <SearchProgID></SearchProgID>
  <SearchInfo></SearchInfo>
  <MondaiID></MondaiID>
  <MondaiID2></MondaiID2>
  <xsl:stylesheet id="style1" version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:fo="http://www.w3.org/1999/XSL/Format">
    <xsl:template match="/">
      <fo:root>
      <fo:layout-master-set>
{masters}
        <fo:page-sequence-master master-name="SequenceMaster"/>
      </fo:layout-master-set>
      <fo:page-sequence master-reference="SequenceMaster">
        <fo:static-content flow-name="kimei-region"/>
        <fo:static-content flow-name="xsl-region-before"/>
        <fo:static-content flow-name="xsl-region-after"/>
        <fo:flow flow-name="xsl-region-body"/>
      </fo:page-sequence>
      </fo:root>
    </xsl:template>
  </xsl:stylesheet>
</print>
"""


here = os.path.dirname(os.path.abspath(__file__))
for name, vertical in (("292-save-skeleton.xml", False), ("372-save-skeleton-vertical.xml", True)):
    with open(os.path.join(here, name), "wb") as f:
        f.write(b"\xff\xfe" + skeleton(vertical).encode("utf-16-le"))
