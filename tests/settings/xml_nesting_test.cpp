// The depth check that runs before the settings file is parsed: it must never report a text as
// shallower than a parser would find it, and must let wide, shallow texts through.
#include <gtest/gtest.h>

#include <string>

#include "settings/XmlNesting.h"

namespace {

std::string Repeat(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

TEST(XmlNesting, DepthIsNeverUnderstated)
{
    struct Row {
        const char* what;
        std::string text;
        int limit;
        bool within;
    } rows[] = {
        {"empty element is no level", "<a><b/></a>", 1, true},
        {"one level too deep", "<a><b></b></a>", 1, false},
        {"wide and shallow", "<r>" + Repeat("<x a=\"1\" />", 1000) + "</r>", 2, true},
        {"declaration, comments and text",
         "<?xml version=\"1.0\"?><!-- <a><a> --><r>a > b" + Repeat("<x/>", 9) + "</r>", 1, true},
        // A "/>" inside a quoted value does not close the element.
        {"quoted close", Repeat("<a b='/>' c=\"/>\">", 10), 5, false},
        // End tags inside a comment close nothing.
        {"end tags in a comment", Repeat("<a>", 4) + "<!--" + Repeat("</a>", 4) + "-->" + Repeat("<a>", 4), 7, false},
        {"unclosed deep", Repeat("<a>", 300), 200, false},
        // Forms whose depth is not certain are refused once there are more tags than the limit.
        {"cdata among many tags", "<r><![CDATA[x]]>" + Repeat("<x/>", 10) + "</r>", 5, false},
        {"doctype among many tags", "<!DOCTYPE r><r>" + Repeat("<x/>", 10) + "</r>", 5, false},
        {"unquoted value among many tags", "<r>" + Repeat("<x a=1/>", 10) + "</r>", 5, false},
        {"end tag at the top", "</r>" + Repeat("<x/>", 10), 5, false},
        // ...but with no more tags than the limit nothing can be deeper.
        {"doctype among few tags", "<!DOCTYPE r><r><x/></r>", 5, true},
        // A parser stops at the first NUL; so does the count.
        {"tags after a NUL", std::string("<a/>") + '\0' + Repeat("<b>", 10), 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(XmlNestsWithin(row.text.data(), row.text.size(), row.limit), row.within);
    }
}

} // namespace
