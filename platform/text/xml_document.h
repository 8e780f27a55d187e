// A parsed XML document (UTF-8 text in, a read-only tree of XmlNode handles out), or the reason
// it could not be parsed: every well-formedness rule of XML 1.0 is checked. DTDs are kept as
// doctype nodes and never processed: no entity is expanded and nothing outside the text is read.
//
// Public surface: XmlDocument (Parse, Ok, Error, ErrorDescription, Root, FirstChild,
// DocumentElement), XmlParseError.
#pragma once

#include "platform/text/xml_node.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace lull {

struct XmlParseError {
  // What went wrong, in the parser's words ("Start-end tags mismatch"); empty after a good parse.
  std::string message;
  // Where, as a byte offset into the parsed text and as a 1-based line and column (the column
  // counts code points, a tab as one).
  size_t offset = 0;
  int line = 0;
  int column = 0;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  // Replaces the contents with the tree of `text` (copied; the caller's buffer may go away). On
  // failure the document is empty and Error() says why. Handles from an earlier parse dangle.
  bool Parse(std::string_view text);

  bool Ok() const { return ok_; }
  const XmlParseError& Error() const { return error_; }
  // The whole error in one line: message, line, column and byte offset; empty after success.
  std::string ErrorDescription() const;

  // The document node; its children are the top-level nodes (declaration, doctype, comments,
  // processing instructions and the one root element), in document order.
  XmlNode Root() const;
  XmlNode FirstChild() const { return Root().FirstChild(); }
  // The root element, or null.
  XmlNode DocumentElement() const;

 private:
  std::unique_ptr<pugi::xml_document> document_;
  bool ok_ = false;
  XmlParseError error_;
};

}  // namespace lull
