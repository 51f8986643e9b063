// How deep the elements of an XML text nest, found without building the document, so that a file
// nested too deep for the recursive parser can be refused before it is parsed.
#pragma once

#include <cstddef>

// True when no element of the text (up to its first NUL) lies more than `limit` elements deep.
// False also for a text with more tags than `limit` that uses anything but plain elements, quoted
// attributes, text, comments and the XML declaration: its depth is then not certain, and such a
// text is no settings file.
bool XmlNestsWithin(const char* text, std::size_t size, int limit);
