// The plain-XML reader: the trees it reads are pugixml's, and whatever it cannot read goes to pugixml.
#include "platform/aiml/plain_xml_reader.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "platform/aiml/xml_text.h"
#include "tests/platform/aiml/aiml_test_support.h"

namespace oru::aiml {
namespace {

// The tree pugixml reads with the AIML options; empty when it refuses the text.
std::string PugixmlTree(const std::string& text, bool& parsed) {
    pugi::xml_document document;
    parsed = static_cast<bool>(ParseXml(document, text, XmlKind::Aiml));
    XmlTree tree;
    tree.Assign(document);
    return tree.Describe();
}

bool ReadPlain(std::string text, std::string& described) {
    XmlTree tree;
    const bool read = ReadPlainXml(text.data(), text.size(), tree);
    described = tree.Describe();
    return read;
}

TEST(PlainXmlReaderTest, ReadsThePlainFormToPugixmlsTree) {
    std::string deep;
    for (int i = 0; i < 3000; ++i) deep += "<li>";
    deep += "deep";
    for (int i = 0; i < 3000; ++i) deep += "</li>";
    const std::string cases[] = {
        "<aiml/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<aiml version='1.0.1'>\n<category/>\n</aiml>\n",
        "<?xml version='1.0' encoding='utf-8' standalone='yes'?><aiml/>",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><aiml>bom</aiml>",
        // Blank-only text is kept: a blank between two template elements is part of the answer.
        "<t> <a/> <b/>\n\t</t>",
        // References: the five names, decimal and hexadecimal, one to four bytes of UTF-8.
        "<t>&lt;b&gt; &amp; &quot;&apos; &#65;&#x42;&#xe9;&#8212;&#x1F600;</t>",
        "<t a=\"&lt;&amp;&#x41;\" b='&quot;x&apos;'/>",
        // Line ends: CR LF and a lone CR become LF in text; in values every blank is a space, CR LF one.
        "<t>one\r\ntwo\rthree\n</t>",
        "<t a=\"x\r\ny\tz\nw\rv\"/>",
        // The other quote inside a value, '>' in text and values, "]]>" in text.
        "<t a=\"it's\" b='say \"hi\"' c=\"a>b\">1 > 0 ]]> </t>",
        // CDATA, empty CDATA, comments cutting text in two, comments before and after the document element.
        "<!-- head --><t>a<![CDATA[<b>&amp;</b>]]>b<![CDATA[]]>c<!-- x -- y -->d<!---->e</t><!-- tail -->\n",
        // Blanks inside tags, end tags with blanks, prefixed names, names with digits, dots and dashes.
        "<a:t  x = \"1\"\n y='2' ><b-c.d_9 /></a:t >",
        "<aiml><category><pattern>HI <bot name=\"name\"/></pattern><template>Hi <get name='n'/>!</template>"
        "</category><topic name=\"T\"><category/></topic></aiml>",
        "<t>caf\xC3\xA9 \xE2\x80\x94 \xFF\xFE broken bytes pass</t>",
        deep,
    };
    for (const std::string& text : cases) {
        std::string plain;
        bool parsed = false;
        const std::string expected = PugixmlTree(text, parsed);
        ASSERT_TRUE(parsed) << text.substr(0, 200);
        EXPECT_TRUE(ReadPlain(text, plain)) << text.substr(0, 200);
        EXPECT_EQ(plain, expected) << text.substr(0, 200);
    }
}

TEST(PlainXmlReaderTest, HandsAnythingBeyondThePlainFormToPugixml) {
    using namespace std::string_literals;
    const std::string cases[] = {
        // pugixml reads these, with rules of its own.
        "<!DOCTYPE aiml><aiml/>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><aiml>caf\xE9</aiml>",
        "<aiml><?pi x?></aiml>",
        "<?xml-stylesheet href=\"a\"?><aiml/>",
        " <?xml version=\"1.0\"?><aiml/>",
        "<t>&nbsp;</t>",
        "<t>fish & chips</t>",
        "<t>&#0;</t>",
        "<t>&#xD800;</t>",
        "<t>&#65</t>",
        "<t>&#X41;</t>",
        "<t>&#12345678;</t>",
        "<t a=\"x<y\"/>",
        "<t>a\0b</t>"s,
        "<t><![CDATA[a\rb]]></t>",
        "<t\xC3\xA9/>",
        // Malformed: pugixml names the fault.
        "",
        "   ",
        "text only",
        "<t>",
        "<t></u>",
        "<t></tt>",
        "<t/><u/>",
        "<t/>tail",
        "<t a=1/>",
        "<t a/>",
        "<t a=\"1\"b=\"2\"/>",
        "<t a=\"1/>",
        "<t>2 < 3</t>",
        "<t><!-- open</t>",
        "<t><![CDATA[open</t>",
        "<t/ >",
        "<t></t",
    };
    for (const std::string& text : cases) {
        std::string plain;
        EXPECT_FALSE(ReadPlain(text, plain)) << text;
        EXPECT_EQ(plain, "") << text;
    }
}

// A file that the plain reader hands over is loaded as pugixml reads it, errors and all.
TEST(PlainXmlReaderTest, KnowledgeThatOnlyPugixmlReadsLoadsAndBrokenKnowledgeNamesTheFault) {
    testing::BotFixture fixture;
    const std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><aiml><category><pattern>CAF\xC9"
        "</pattern><template>caf\xE9 &nbsp;<?pi?>ok</template></category></aiml>";
    ASSERT_TRUE(fixture.bot.LoadAimlText(latin1, "latin1.aiml").Ok());
    EXPECT_EQ(fixture.Ask("caf\xC3\xA9"), "caf\xC3\xA9 &nbsp;ok");

    const Status broken =
        fixture.bot.LoadAimlText("<aiml><category><pattern>A</pattern></categroy></aiml>", "broken.aiml");
    ASSERT_FALSE(broken.Ok());
    EXPECT_NE(broken.Message().find("broken.aiml: "), std::string::npos) << broken.Message();
    EXPECT_NE(broken.Message().find("mismatch at offset"), std::string::npos) << broken.Message();
}

}  // namespace
}  // namespace oru::aiml
