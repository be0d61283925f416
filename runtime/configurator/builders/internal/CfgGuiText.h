// CfgGuiText.h - filling the grids' fixed templates, and escaping texts for each place they go.
//
// Private to the configurator. The grids write their markup from fixed templates whose "%s",
// "%d" and "%ld" are filled in order; filling never interprets the inserted texts, so a text may
// hold "%" or be of any length. Catalogue and submitted texts pass through the escaping of the
// place they are written to; a text without the characters an escaping names stays byte for byte.
#pragma once

#include <initializer_list>

#include "foundation/text/CLunexString.h"

// The number in decimal.
CLunexString CfgDecimal(long long number);

// The template with its conversions replaced by the texts in order (missing texts: empty).
CLunexString CfgFill(const char* pattern, std::initializer_list<CLunexString> texts);

// An XML attribute value: "<", ">", the double quote, and "&" unless it begins an entity or a
// character reference.
CLunexString CfgXmlAttribute(const CLunexString& text);
// A single-quoted JavaScript string inside an XML attribute value: a backslash before every
// backslash and "'", then CfgXmlAttribute.
CLunexString CfgXmlScriptAttribute(const CLunexString& text);
// The content of a character-data section: every "]]>" split over two sections.
CLunexString CfgXmlCData(const CLunexString& text);
// A double-quoted JavaScript string inside a script block: a backslash before every backslash
// and double quote, and "</" written as "<\/".
CLunexString CfgXmlScriptString(const CLunexString& text);
// A single-quoted JavaScript string inside a character-data script block: a backslash before
// every backslash and "'", then CfgXmlCData.
CLunexString CfgXmlCDataScriptString(const CLunexString& text);
