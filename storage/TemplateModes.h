// A print file's stylesheet has one template per part, each matching the part's absolute path
// and applied once by an apply-templates of the same path. The processor tests every template of
// an element name against each node it applies templates to, so those lookups grow with the
// square of the file. Giving each such pair a mode of its own makes each lookup find one
// template; the pairs are chosen so that the transformation's result stays the same.
#pragma once

#include "platform/xml/XmlDom.h"

#include <cstddef>

// Below about this many templates the processor's own lookups cost less than finding the pairs
// (on the sample sheets the two break even near 10 pages, 73 templates).
const size_t kTemplatesWorthModes = 100;

// Gives each template that can only ever be reached through its one apply-templates a mode of
// its own (on both), before the stylesheet is compiled; leaves every other template, and the
// whole stylesheet where it cannot tell or where it has fewer than minTemplates templates, as it
// stands. Returns how many templates it moved.
int GivePartTemplatesModes(const IXMLDOMNodePtr& pStylesheet, size_t minTemplates = kTemplatesWorthModes);
