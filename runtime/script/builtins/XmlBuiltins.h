// XmlBuiltins.h - the built-ins that read and write XML documents through store sub-trees (the
// template form and plain XML), and the XML formatter's built-in.
#pragma once

namespace QNB {

// Registers the XML document built-ins and formatxmlfile (once, each group in the order of its
// table); the number registered.
int LinkXmlBuiltins();

}  // namespace QNB
