/*
 * Parses short documents with XmlDocument and checks the tree, the attributes and the error report
 * that result. Parse replaces whatever the document held; XmlNode handles then walk the tree, and
 * an empty handle tests false, which ends the sibling and document-order loops. When Parse returns
 * false the document has no nodes, and Error holds the message, byte offset, line and column that
 * ErrorDescription joins into one sentence.
 */
#include "platform/text/xml_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lull {
namespace {

// Owns copies of a node's kind, name and text, so whole lists can be compared with one EXPECT_EQ
// through the defaulted equality.
struct NodeSummary {
  XmlNodeKind kind;
  std::string name;
  std::string text;
  bool operator==(const NodeSummary&) const = default;
};

// GoogleTest uses this to print a summary when a comparison fails; the kind appears as its
// enumerator's number.
std::ostream& operator<<(std::ostream& os, const NodeSummary& n) {
  return os << '{' << static_cast<int>(n.kind) << ", \"" << n.name << "\", \"" << n.text << "\"}";
}

// Lists the given node and its later siblings without descending; deeper text shows up only
// through TextContent. An empty handle gives an empty list.
std::vector<NodeSummary> Summaries(XmlNode first) {
  std::vector<NodeSummary> out;
  for (XmlNode n = first; n; n = n.NextSibling()) {
    out.push_back({n.Kind(), std::string(n.Name()), n.TextContent()});
  }
  return out;
}

TEST(XmlDocumentTest, TopLevelAndChildNodesHaveTheirKindsAndNames) {
  XmlDocument doc;
  ASSERT_TRUE(
      doc.Parse("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                "<!DOCTYPE resources [ <!ELEMENT resources ANY> ]>\n"
                "<!-- translators: keep ids -->\n"
                "<?editor fold?>\n"
                "<resources>\n"
                "  <string id=\"id_minutes\">minutes</string>\n"
                "  <!-- a note -->\n"
                "  loose text\n"
                "  <![CDATA[<raw> & text]]>\n"
                "  <?target data here?>\n"
                "  <String id=\"x\">capital</String>\n"
                "</resources>\n"))
      << doc.ErrorDescription();

  // The text of "resources" is its children's text joined in order: "minutes", the loose text with
  // its white space, the CDATA content, then "capital". The comment and the processing instruction
  // between them add nothing, although each has text of its own when asked directly.
  const std::vector<NodeSummary> top = {
      {XmlNodeKind::Declaration, "xml", ""},
      {XmlNodeKind::Doctype, "resources", ""},
      {XmlNodeKind::Comment, "#comment", " translators: keep ids "},
      {XmlNodeKind::ProcessingInstruction, "editor", "fold"},
      {XmlNodeKind::Element, "resources", "minutes\n  loose text\n  <raw> & textcapital"},
  };
  EXPECT_EQ(Summaries(doc.FirstChild()), top);

  // Blank text between elements is not a node; loose text keeps its surrounding white space.
  const std::vector<NodeSummary> children = {
      {XmlNodeKind::Element, "string", "minutes"},
      {XmlNodeKind::Comment, "#comment", " a note "},
      {XmlNodeKind::Text, "#text", "\n  loose text\n  "},
      {XmlNodeKind::CData, "#cdata-section", "<raw> & text"},
      {XmlNodeKind::ProcessingInstruction, "target", "data here"},
      {XmlNodeKind::Element, "String", "capital"},
  };
  EXPECT_EQ(Summaries(doc.DocumentElement().FirstChild()), children);

  // The root is a node of its own above the top-level nodes, so the document element's parent is
  // the root and not an empty handle. The XML declaration is the root's first child, and its
  // pseudo-attributes are read like an element's.
  EXPECT_EQ(doc.Root().Kind(), XmlNodeKind::Document);
  EXPECT_EQ(doc.Root().Name(), "#document");
  EXPECT_EQ(doc.DocumentElement().Parent(), doc.Root());
  EXPECT_EQ(doc.Root().FirstChild().Attribute("encoding"), "utf-8");
}

TEST(XmlDocumentTest, TextContentConcatenatesNestedTextAndDropsMarkup) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse("<r><s id='a'>Hello<b>Wor<i>l</i>d</b><!--no--><?pi no?>!&amp;&#x263A;</s><e/></r>"));
  XmlNode s = doc.DocumentElement().FirstChild();
  EXPECT_EQ(s.TextContent(), "HelloWorld!&\u263A");
  EXPECT_EQ(s.NextSibling().TextContent(), "");
  EXPECT_EQ(doc.Root().TextContent(), "HelloWorld!&\u263A");
}

TEST(XmlDocumentTest, AttributesInDocumentOrderAndFirstMatchByExactName) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse("<r><string z='1' id='first' ID='upper' a='&lt;&quot;'/><string/></r>"));
  XmlNode s = doc.DocumentElement().FirstChild();
  std::vector<std::pair<std::string, std::string>> attributes;
  for (XmlAttribute a = s.FirstAttribute(); a; a = a.Next()) attributes.emplace_back(a.Name(), a.Value());
  // Names are case-sensitive, so "id" and "ID" can stand on one element without being duplicates,
  // and a lookup of "Id" finds neither.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"z", "1"}, {"id", "first"}, {"ID", "upper"}, {"a", "<\""}};
  EXPECT_EQ(attributes, expected);
  EXPECT_EQ(s.Attribute("id"), "first");
  EXPECT_EQ(s.Attribute("Id"), "");
  EXPECT_TRUE(s.HasAttribute("ID"));
  // Attribute gives an empty string for a missing name, so HasAttribute is what tells a missing
  // attribute from an empty one.
  EXPECT_FALSE(s.NextSibling().HasAttribute("id"));
  EXPECT_EQ(s.NextSibling().Attribute("id"), "");
}

TEST(XmlDocumentTest, DocumentOrderWalkStaysInsideItsScope) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse("<r><a><b/>t</a><c><d/></c></r>"));
  XmlNode a = doc.DocumentElement().FirstChild();
  std::string order;
  for (XmlNode n = doc.Root(); n; n = n.NextInDocumentOrder(doc.Root())) order += std::string(n.Name()) + ' ';
  EXPECT_EQ(order, "#document r a b #text c d ");
  order.clear();
  // The argument bounds the walk: after the text node, the last descendant of "a", it ends instead
  // of going on to the sibling "c".
  for (XmlNode n = a; n; n = n.NextInDocumentOrder(a)) order += std::string(n.Name()) + ' ';
  EXPECT_EQ(order, "a b #text ");
}

// The offset counts bytes from 0, while line and column count from 1 and the column counts
// characters. These three fields are compared only when a message is given.
struct BadDocument {
  const char* name;
  std::string text;
  std::string message;  // empty: any message
  size_t offset;
  int line;
  int column;
};

TEST(XmlDocumentTest, MalformedDocumentsAreRejectedWithWhereAndWhy) {
  const BadDocument cases[] = {
      {"unclosed tag", "<r>\n  <string id=\"a\">x\n</r>", "Start-end tags mismatch", 25, 3, 3},
      {"unclosed at end", "<r>\n<string>", "", 0, 0, 0},
      {"empty text", "", "No document element found", 0, 1, 1},
      {"only white space", " \n ", "No document element found", 3, 2, 2},
      {"only a comment", "<!-- c -->", "No document element found", 10, 1, 11},
      {"two roots", "<a/>\n<b/>", "Multiple root elements", 5, 2, 1},
      {"text before root", "junk<r/>", "Text outside the root element", 0, 1, 1},
      {"text after root", "<r/>junk", "Text outside the root element", 4, 1, 5},
      {"late declaration", "<r/><?xml version='1.0'?>", "XML declaration not at the start of the document", 4, 1, 5},
      {"duplicate attribute", "<r><s id='1' id='2'/></r>", "Duplicate attribute", 3, 1, 4},
      {"bad attribute", "<r a=1/>", "", 0, 0, 0},
      {"invalid UTF-8", "<r>\xC3\xA9t\xC3\xA9 \xFF</r>", "Invalid UTF-8 byte sequence", 9, 1, 8},
      {"truncated UTF-8", "<r>ab\xE2\x82", "Invalid UTF-8 byte sequence", 5, 1, 6},
      {"surrogate", "<r>\xED\xA0\x80</r>", "Invalid UTF-8 byte sequence", 3, 1, 4},
      {"overlong", "<r>\xC0\xBC</r>", "Invalid UTF-8 byte sequence", 3, 1, 4},
      {"NUL", std::string("<r>a\0b</r>", 10), "Invalid character U+0000", 4, 1, 5},
  };
  for (const BadDocument& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDocument doc;
    EXPECT_FALSE(doc.Parse(c.text));
    EXPECT_FALSE(doc.Ok());
    EXPECT_FALSE(doc.Error().message.empty());
    EXPECT_FALSE(doc.Root().FirstChild()) << "a rejected document keeps no nodes";
    if (!c.message.empty()) {
      EXPECT_EQ(doc.Error().message, c.message);
      EXPECT_EQ(doc.Error().offset, c.offset);
      EXPECT_EQ(doc.Error().line, c.line);
      EXPECT_EQ(doc.Error().column, c.column);
      EXPECT_EQ(doc.ErrorDescription(), c.message + " at line " + std::to_string(c.line) + ", column " +
                                            std::to_string(c.column) + " (byte offset " + std::to_string(c.offset) +
                                            ")");
    }
  }
}

TEST(XmlDocumentTest, EveryWellFormednessRuleOfXml10IsChecked) {
  struct Case {
    const char* name;
    std::string text;
    int line;  // where the fault is reported
  };
  const Case cases[] = {
      {"bare ampersand", "<r>\n<s>Tom & Jerry</s></r>", 2},
      {"ampersand without a name", "<r>a &; b</r>", 1},
      {"undefined entity", "<r><s>a&nbsp;b</s></r>", 1},
      {"undefined entity in an attribute", "<r><s id=\"&copy;\"/></r>", 1},
      {"unterminated reference", "<r>&amp</r>", 1},
      {"reference to a forbidden character", "<r>&#0;</r>", 1},
      {"reference to a control character", "<r>&#x1B;</r>", 1},
      {"less-than in an attribute", "<r><s id=\"a<b\"/></r>", 1},
      {"control character in text", "<r>a\x01b</r>", 1},
      {"control character in an attribute", "<r a=\"\x1F\"/>", 1},
      {"non-character U+FFFF", "<r>\xEF\xBF\xBF</r>", 1},
      {"double hyphen in a comment", "<r><!-- a -- b --></r>", 1},
      {"comment ending in three hyphens", "<r><!-- a ---></r>", 1},
      {"CDATA end in text", "<r>a ]]> b</r>", 1},
      {"white space before the declaration", " <?xml version=\"1.0\"?><r/>", 1},
      {"line before the declaration", "\n<?xml version=\"1.0\"?><r/>", 2},
      {"declaration without a version", "<?xml encoding=\"UTF-8\"?><r/>", 1},
      {"processing instruction named xml", "<r><?XML x?></r>", 1},
      {"element name starting with a digit", "<r><1s/></r>", 1},
      {"attributes without white space between", "<r><s a=\"1\"b=\"2\"/></r>", 1},
      {"attribute without a value", "<r><s checked/></r>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDocument doc;
    EXPECT_FALSE(doc.Parse(c.text));
    EXPECT_FALSE(doc.Error().message.empty());
    EXPECT_EQ(doc.Error().line, c.line) << doc.ErrorDescription();
    EXPECT_FALSE(doc.Root().FirstChild()) << "a rejected document keeps no nodes";
  }
  // What XML allows in the same places still parses.
  const char* good[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>Tom &amp; Jerry &lt;3 &#x2060; &#8734;</r>",
      "<r><s id=\"a&gt;b &quot;q&quot; &apos;\">]] ></s><!-- a - b --><![CDATA[x ]]]]><![CDATA[> & <]]></r>",
      "\xEF\xBB\xBF<?xml version=\"1.0\"?><r>\t\r\n</r>",
  };
  // These are near misses of the rejected cases: "]] >" has a space and so is no CDATA end, a
  // literal "]]>" is split over two CDATA sections, and a byte-order mark may precede the
  // declaration where white space may not.
  for (const char* text : good) {
    SCOPED_TRACE(text);
    XmlDocument doc;
    EXPECT_TRUE(doc.Parse(text)) << doc.ErrorDescription();
  }
}

// One document goes through failure, success and failure again, to show that neither an old error
// nor old nodes outlive the next Parse.
TEST(XmlDocumentTest, ReparseReplacesContentsAndClearsTheError) {
  XmlDocument doc;
  ASSERT_FALSE(doc.Parse("<r>"));
  ASSERT_TRUE(doc.Parse("\xEF\xBB\xBF<r>ok</r>"));  // a byte-order mark is allowed
  EXPECT_TRUE(doc.Error().message.empty());
  EXPECT_EQ(doc.ErrorDescription(), "");
  EXPECT_EQ(doc.DocumentElement().TextContent(), "ok");
  ASSERT_FALSE(doc.Parse("<r></s>"));
  EXPECT_FALSE(doc.DocumentElement());
}

TEST(XmlDocumentTest, EntityDeclarationsAreNeverExpanded) {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
  // Each entity refers ten times to the one before it, and lol1 to the plain lol. Full expansion
  // of lol9 would therefore give 10^9 copies of "lol", about 3 GB.
  for (int i = 1; i <= 9; ++i) {
    text += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) text += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
    text += "\">\n";
  }
  text += "<!ENTITY ext SYSTEM \"file:///etc/passwd\">\n]>\n<lolz>&lol9;&ext;</lolz>";

  XmlDocument doc;
  ASSERT_TRUE(doc.Parse(text)) << doc.ErrorDescription();
  // Declared entities are accepted but stay in the text as written, the external one included. An
  // undeclared name is an error instead, as the well-formedness table shows.
  EXPECT_EQ(doc.DocumentElement().TextContent(), "&lol9;&ext;");
  EXPECT_EQ(doc.FirstChild().NextSibling().Kind(), XmlNodeKind::Doctype);
  EXPECT_EQ(doc.FirstChild().NextSibling().Name(), "lolz");
}

TEST(XmlDocumentTest, DeepNestingParsesWalksAndIsRejectedWhenUnbalanced) {
  // Deep enough that a parser or walk recursing once per level would put heavy demands on the
  // stack.
  constexpr int kDepth = 10000;
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "<e>";
  text += "deep";
  for (int i = 0; i < kDepth; ++i) text += "</e>";

  XmlDocument doc;
  ASSERT_TRUE(doc.Parse(text)) << doc.ErrorDescription();
  EXPECT_EQ(doc.DocumentElement().TextContent(), "deep");
  int depth = 0;
  // The loop ends at the text node "deep", whose kind is not Element, so the count equals the
  // number of nested elements.
  for (XmlNode n = doc.DocumentElement(); n.Kind() == XmlNodeKind::Element; n = n.FirstChild()) ++depth;
  EXPECT_EQ(depth, kDepth);

  // Removes the four characters of the last "</e>", which leaves the outermost element open.
  text.resize(text.size() - 4);  // one end tag short
  EXPECT_FALSE(doc.Parse(text));
  EXPECT_FALSE(doc.Error().message.empty());
}

TEST(XmlDocumentTest, HandlesOfAMovedDocumentStayValid) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse("<r><s>text</s></r>"));
  XmlNode s = doc.DocumentElement().FirstChild();
  XmlDocument moved(std::move(doc));
  // The handle was taken before the move and must still reach its node, so moving a document must
  // not relocate or free the nodes.
  EXPECT_EQ(s.TextContent(), "text");
  EXPECT_EQ(moved.DocumentElement().FirstChild(), s);
  // A default-constructed handle can be queried too: it answers with an empty handle, kind None
  // and empty text.
  EXPECT_FALSE(XmlNode().FirstChild());
  EXPECT_EQ(XmlNode().Kind(), XmlNodeKind::None);
  EXPECT_EQ(XmlNode().TextContent(), "");
}

}  // namespace
}  // namespace lull
