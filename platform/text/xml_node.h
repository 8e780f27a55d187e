// Non-owning handles into a parsed XmlDocument: a node (element, text, CDATA, comment, processing
// instruction, declaration, doctype) and an attribute. Cheap to copy; valid while the document
// that produced them lives and is not parsed again. A null handle answers every query with nothing.
//
// Public surface: XmlNodeKind, XmlNode (Kind, Name, Value, TextContent, FirstChild, NextSibling,
// Parent, NextInDocumentOrder, FirstAttribute, Attribute), XmlAttribute (Name, Value, Next).
#pragma once

#include <string>
#include <string_view>

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
}  // namespace pugi

namespace lull {

enum class XmlNodeKind {
  None,  // a null handle
  Document,
  Element,
  Text,
  CData,
  Comment,
  ProcessingInstruction,
  Declaration,
  Doctype,
};

class XmlAttribute {
 public:
  XmlAttribute() = default;
  explicit operator bool() const { return attribute_ != nullptr; }

  std::string_view Name() const;
  std::string_view Value() const;
  // The next attribute of the same element, in document order.
  XmlAttribute Next() const;

 private:
  friend class XmlNode;
  explicit XmlAttribute(pugi::xml_attribute_struct* attribute) : attribute_(attribute) {}
  pugi::xml_attribute_struct* attribute_ = nullptr;
};

class XmlNode {
 public:
  XmlNode() = default;
  explicit operator bool() const { return node_ != nullptr; }
  bool operator==(const XmlNode& other) const = default;

  XmlNodeKind Kind() const;
  // The name in the usual DOM form: the tag name of an element, "#text", "#cdata-section",
  // "#comment", "#document", the target of a processing instruction, "xml" for the XML
  // declaration and the root name given by a doctype.
  std::string_view Name() const;
  // The character data of a text, CDATA or comment node, the instruction of a processing
  // instruction, the whole declaration body of a doctype; empty for elements and the document.
  std::string_view Value() const;
  // Text and CDATA at any depth below this node, concatenated in document order (markup,
  // comments and processing instructions dropped). For a leaf node, its own Value().
  std::string TextContent() const;
  void AppendTextContent(std::string& out) const;

  XmlNode FirstChild() const;
  XmlNode NextSibling() const;
  XmlNode Parent() const;
  // The node after this one in a depth-first document-order walk that stays below `scope`;
  // null once the walk leaves it. Iterative, so arbitrarily deep documents are safe to walk.
  XmlNode NextInDocumentOrder(XmlNode scope) const;

  XmlAttribute FirstAttribute() const;
  // The value of the first attribute named exactly `name`, or "" when there is none.
  std::string_view Attribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const;

 private:
  friend class XmlDocument;
  explicit XmlNode(pugi::xml_node_struct* node) : node_(node) {}
  pugi::xml_node_struct* node_ = nullptr;
};

}  // namespace lull
