/*
 * Answers queries on a parsed XML tree by wrapping the stored raw pointer in a pugixml handle for
 * the length of one call. Kind() translates the pugixml type, and Name, Value and
 * AppendTextContent branch on it. FirstChild, NextSibling and Parent are the steps from which the
 * document-order walk is built, and that walk in turn gathers text. Names and values read from the
 * tree are views into its memory, while text content is copied. A null pointer becomes pugixml's
 * empty handle, which yields null or empty results.
 */
#include "platform/text/xml_node.h"

#include <pugixml.hpp>

namespace lull {
namespace {

std::string_view View(const pugi::char_t* text) {
  // Building a string_view from a null pointer is undefined, so null becomes an empty view.
  return text != nullptr ? std::string_view(text) : std::string_view();
}

// A doctype keeps everything between "<!DOCTYPE" and ">" as its value; its name is the first
// token of that, as in " html [ <!ENTITY ...> ]".
std::string_view DoctypeName(std::string_view body) {
  constexpr std::string_view kSpace = " \t\r\n";
  size_t begin = body.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return {};
  // A bracket ends the name too, so "html[" still gives "html". For " html [", begin is 1 and end
  // is 5, so four characters are taken.
  size_t end = body.find_first_of(" \t\r\n[", begin);
  return body.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

}  // namespace

std::string_view XmlAttribute::Name() const { return View(pugi::xml_attribute(attribute_).name()); }

std::string_view XmlAttribute::Value() const { return View(pugi::xml_attribute(attribute_).value()); }

XmlAttribute XmlAttribute::Next() const {
  return XmlAttribute(pugi::xml_attribute(attribute_).next_attribute().internal_object());
}

XmlNodeKind XmlNode::Kind() const {
  switch (pugi::xml_node(node_).type()) {
    case pugi::node_null:
      return XmlNodeKind::None;
    case pugi::node_document:
      return XmlNodeKind::Document;
    case pugi::node_element:
      return XmlNodeKind::Element;
    case pugi::node_pcdata:
      return XmlNodeKind::Text;
    case pugi::node_cdata:
      return XmlNodeKind::CData;
    case pugi::node_comment:
      return XmlNodeKind::Comment;
    case pugi::node_pi:
      return XmlNodeKind::ProcessingInstruction;
    case pugi::node_declaration:
      return XmlNodeKind::Declaration;
    case pugi::node_doctype:
      return XmlNodeKind::Doctype;
  }
  return XmlNodeKind::None;
}

std::string_view XmlNode::Name() const {
  pugi::xml_node node(node_);
  switch (Kind()) {
    case XmlNodeKind::None:
      return {};
    case XmlNodeKind::Document:
      return "#document";
    case XmlNodeKind::Text:
      return "#text";
    case XmlNodeKind::CData:
      return "#cdata-section";
    case XmlNodeKind::Comment:
      return "#comment";
    case XmlNodeKind::Doctype:
      return DoctypeName(View(node.value()));
    case XmlNodeKind::Element:
    case XmlNodeKind::ProcessingInstruction:
    case XmlNodeKind::Declaration:  // pugixml names it after its target, "xml"
      return View(node.name());
  }
  return {};
}

std::string_view XmlNode::Value() const {
  switch (Kind()) {
    case XmlNodeKind::Text:
    case XmlNodeKind::CData:
    case XmlNodeKind::Comment:
    case XmlNodeKind::ProcessingInstruction:
    case XmlNodeKind::Doctype:
      return View(pugi::xml_node(node_).value());
    default:
      return {};
  }
}

std::string XmlNode::TextContent() const {
  std::string out;
  AppendTextContent(out);
  return out;
}

// Appends without clearing, so a caller can collect several nodes in one string. A comment asked
// directly gives its text, but one met inside an element is skipped.
void XmlNode::AppendTextContent(std::string& out) const {
  switch (Kind()) {
    case XmlNodeKind::None:
    case XmlNodeKind::Declaration:
    case XmlNodeKind::Doctype:
      return;
    case XmlNodeKind::Text:
    case XmlNodeKind::CData:
    case XmlNodeKind::Comment:
    case XmlNodeKind::ProcessingInstruction:
      out += Value();
      return;
    case XmlNodeKind::Document:
    case XmlNodeKind::Element:
      break;
  }
  for (XmlNode n = FirstChild(); n; n = n.NextInDocumentOrder(*this)) {
    XmlNodeKind kind = n.Kind();
    if (kind == XmlNodeKind::Text || kind == XmlNodeKind::CData) out += n.Value();
  }
}

XmlNode XmlNode::FirstChild() const { return XmlNode(pugi::xml_node(node_).first_child().internal_object()); }

XmlNode XmlNode::NextSibling() const { return XmlNode(pugi::xml_node(node_).next_sibling().internal_object()); }

XmlNode XmlNode::Parent() const { return XmlNode(pugi::xml_node(node_).parent().internal_object()); }

// From a childless node it climbs until an ancestor has a next sibling. Say a holds b and d, and b
// holds c: with scope a, c climbs to b and goes on to d, while d climbs to a and ends in null.
// Testing against scope before looking for a sibling keeps the walk from entering scope's own
// siblings.
XmlNode XmlNode::NextInDocumentOrder(XmlNode scope) const {
  if (!*this) return {};
  if (XmlNode child = FirstChild()) return child;
  for (XmlNode n = *this; n && n != scope; n = n.Parent()) {
    if (XmlNode sibling = n.NextSibling()) return sibling;
  }
  return {};
}

XmlAttribute XmlNode::FirstAttribute() const {
  return XmlAttribute(pugi::xml_node(node_).first_attribute().internal_object());
}

// An empty value and a missing attribute give the same result; HasAttribute tells them apart.
std::string_view XmlNode::Attribute(std::string_view name) const {
  for (XmlAttribute a = FirstAttribute(); a; a = a.Next()) {
    if (a.Name() == name) return a.Value();
  }
  return {};
}

bool XmlNode::HasAttribute(std::string_view name) const {
  for (XmlAttribute a = FirstAttribute(); a; a = a.Next()) {
    if (a.Name() == name) return true;
  }
  return false;
}

}  // namespace lull
