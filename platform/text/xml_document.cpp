#include "platform/text/xml_document.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/text/utf8.h"

namespace lull {
namespace {

void Locate(std::string_view text, size_t offset, XmlParseError& error) {
  if (offset > text.size()) offset = text.size();
  error.offset = offset;
  error.line = 1;
  error.column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++error.line;
      error.column = 1;
    } else if (!utf8::IsContinuationByte(text[i])) {  // continuation bytes do not start a new column
      ++error.column;
    }
  }
}

struct StructureError {
  const char* message;
  size_t offset;
};

// Byte offset of the '<' that opens `node` (pugixml records where its name or content starts).
size_t OffsetOf(const pugi::xml_node& node) {
  std::ptrdiff_t offset = node.offset_debug();
  switch (node.type()) {
    case pugi::node_element:
      offset -= 1;
      break;  // "<"
    case pugi::node_pi:
    case pugi::node_declaration:
      offset -= 2;
      break;  // "<?"
    case pugi::node_cdata:
    case pugi::node_doctype:
      offset -= 9;
      break;  // "<![CDATA[", "<!DOCTYPE"
    default:
      break;
  }
  return offset > 0 ? static_cast<size_t>(offset) : 0;
}

// The well-formedness rules pugixml leaves to its caller: one root element, nothing but markup
// outside it, the declaration first, the doctype before the root, and no attribute twice on one
// element.
std::optional<StructureError> CheckStructure(const pugi::xml_document& document, size_t textSize) {
  pugi::xml_node root;
  bool first = true;
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling(), first = false) {
    switch (node.type()) {
      case pugi::node_element:
        if (root) return StructureError{"Multiple root elements", OffsetOf(node)};
        root = node;
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata:
        return StructureError{"Text outside the root element", OffsetOf(node)};
      case pugi::node_declaration:
        if (!first) return StructureError{"XML declaration not at the start of the document", OffsetOf(node)};
        break;
      case pugi::node_doctype:
        if (root) return StructureError{"Document type declaration after the root element", OffsetOf(node)};
        break;
      default:
        break;
    }
  }
  if (!root) return StructureError{"No document element found", textSize};

  std::vector<std::string_view> names;
  for (pugi::xml_node node = root; node;) {
    if (node.type() == pugi::node_element && node.first_attribute() && node.first_attribute().next_attribute()) {
      names.clear();
      for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) names.emplace_back(a.name());
      std::sort(names.begin(), names.end());
      if (std::adjacent_find(names.begin(), names.end()) != names.end()) {
        return StructureError{"Duplicate attribute", OffsetOf(node)};
      }
    }
    // Iterative depth-first walk: documents may nest deeper than the stack would allow.
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    node = (node && node != root) ? node.next_sibling() : pugi::xml_node();
  }
  return std::nullopt;
}

// The XML 1.0 well-formedness rules pugixml does not check (a bare '&', an undeclared entity, '<' in
// an attribute value, characters XML forbids, "--" inside a comment, "]]>" in text, anything before
// the declaration, malformed names and declarations), checked by libxml2 as a second reader of the
// same text. It reads the text only: no network, no external DTD or entity, no substitution (each
// declared entity is checked once, so nested declarations cannot multiply the work), and no limit on
// depth, which pugixml does not have either. The message and place are libxml2's.
std::optional<XmlParseError> CheckWellFormed(std::string_view text) {
  if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    return XmlParseError{"Document too large to check", 0, 1, 1};
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (!context) return XmlParseError{"Out of memory checking the document", 0, 1, 1};
  const int options = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr document =
      xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options);
  std::optional<XmlParseError> error;
  if (!document || !context->wellFormed) {
    XmlParseError e;
    const xmlError* last = xmlCtxtGetLastError(context);
    e.message = last && last->message ? last->message : "Document is not well-formed";
    while (!e.message.empty() && (e.message.back() == '\n' || e.message.back() == ' ')) e.message.pop_back();
    e.line = last && last->line > 0 ? last->line : 1;
    e.column = last && last->int2 > 0 ? last->int2 : 1;
    error = std::move(e);
  }
  if (document) xmlFreeDoc(document);
  xmlFreeParserCtxt(context);
  return error;
}

// The byte offset of a 1-based line and column (code points, as Locate counts them).
size_t OffsetOfLineColumn(std::string_view text, int line, int column) {
  size_t i = 0;
  for (int l = 1; l < line && i < text.size(); ++i)
    if (text[i] == '\n') ++l;
  for (int c = 1; i < text.size() && text[i] != '\n';) {
    if (c == column) break;
    ++i;
    if (i < text.size() && !utf8::IsContinuationByte(text[i])) ++c;
  }
  return i;
}

}  // namespace

XmlDocument::XmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Parse(std::string_view text) {
  if (!document_) document_ = std::make_unique<pugi::xml_document>();
  document_->reset();
  ok_ = false;
  error_ = {};

  // pugixml copies ill-formed bytes through unchecked, so they are refused before parsing.
  if (const size_t bad = utf8::FirstInvalid(text); bad != text.size()) {
    error_.message = "Invalid UTF-8 byte sequence";
    Locate(text, bad, error_);
    return false;
  }
  // pugixml stops at a NUL inside text and would silently drop the rest of the document.
  if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
    error_.message = "Invalid character U+0000";
    Locate(text, nul, error_);
    return false;
  }

  // Every node kind is kept so callers see what the text holds. Blank text between elements is
  // dropped (parse_ws_pcdata is off), so indentation is not a node. Only the predefined entities
  // and character references are replaced; a reference to a declared entity stays as written.
  // Fragment mode keeps text outside the root element as nodes instead of dropping it silently;
  // the document-level rules are then checked below.
  const unsigned options = pugi::parse_full | pugi::parse_fragment;
  pugi::xml_parse_result result = document_->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!result) {
    document_->reset();
    error_.message = result.description();
    Locate(text, result.offset > 0 ? static_cast<size_t>(result.offset) : 0, error_);
    return false;
  }
  if (std::optional<StructureError> bad = CheckStructure(*document_, text.size())) {
    document_->reset();
    error_.message = bad->message;
    Locate(text, bad->offset, error_);
    return false;
  }
  if (std::optional<XmlParseError> bad = CheckWellFormed(text)) {
    document_->reset();
    error_.message = std::move(bad->message);
    Locate(text, OffsetOfLineColumn(text, bad->line, bad->column), error_);
    return false;
  }
  ok_ = true;
  return true;
}

std::string XmlDocument::ErrorDescription() const {
  if (ok_ || error_.message.empty()) return {};
  return error_.message + " at line " + std::to_string(error_.line) + ", column " + std::to_string(error_.column) +
         " (byte offset " + std::to_string(error_.offset) + ")";
}

XmlNode XmlDocument::Root() const { return document_ ? XmlNode(document_->internal_object()) : XmlNode(); }

XmlNode XmlDocument::DocumentElement() const {
  return document_ ? XmlNode(document_->document_element().internal_object()) : XmlNode();
}

}  // namespace lull
