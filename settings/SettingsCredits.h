// TinyXML, which reads and writes the settings file, as the program was built with it.
#pragma once

#include "platform/library_credits.h"

// TinyXML has no call that gives its version; the version is that of the headers the program was
// built with, which the distribution ships with the library itself.
platform::LibraryCredit TinyXmlCredit();
