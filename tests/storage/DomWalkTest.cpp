// Finding the first element of a name as "//name" does.
#include "storage/DomWalk.h"

#include <gtest/gtest.h>

TEST(DomWalk, FirstElementInDocumentOrderAndNamespace) {
    IXMLDOMDocument2Ptr dom;
    ASSERT_TRUE(SUCCEEDED(dom.CreateInstance(u"Msxml2.DOMDocument.4.0")));
    ASSERT_TRUE(dom->loadXML(u"<r><a><b n='1'><c n='2'/></b></a><c n='3'/><x:c xmlns:x='urn:x' n='4'/>"
                             u"<d><x:c xmlns:x='urn:x' n='5'/></d></r>"));
    auto n = [](const IXMLDOMNodePtr& p) {
        IXMLDOMElementPtr e = p;
        if (!e) return std::string("-");
        const std::u16string v = e->getAttribute(u"n").value_or(u"");
        return std::string(v.begin(), v.end());
    };
    EXPECT_EQ(n(FindFirstElement(dom, "c", nullptr)), "2");
    EXPECT_EQ(n(FindFirstElement(dom, "c", "urn:x")), "4");
    EXPECT_EQ(n(FindFirstElement(dom, "b", nullptr)), "1");
    EXPECT_EQ(n(FindFirstElement(dom, "none", nullptr)), "-");
    // Below an element only: the next sibling of the element is not searched.
    IXMLDOMNodePtr d = FindFirstElement(dom, "d", nullptr);
    EXPECT_EQ(n(FindFirstElement(d, "c", "urn:x")), "5");
    EXPECT_EQ(n(FindFirstElement(FindFirstElement(dom, "a", nullptr), "c", "urn:x")), "-");
}
