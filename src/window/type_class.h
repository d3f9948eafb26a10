#pragma once
// How a file is handed to the shell by the class of its type (the shell then
// does not go through the file's folders by their long names): which class,
// and which verb. A plain rule over the path's text.
#include <string>
#include <string_view>

// The extension of the path's last name, with its dot; empty without one
// (a dot in a folder's name is none of the file's).
std::u16string extensionOf(std::u16string_view path);

struct ClassOpening {
  std::u16string className;
  std::u16string verb;  // empty: the class's default verb
};

// The class of the file's extension, opened with "Open", which keeps its
// application; a file without an extension through the class of unknown
// types and its default verb, as the shell opens a file of a type it does
// not know ("Open with" on Windows, which has no "Open" for that class).
ClassOpening classOpeningOf(std::u16string_view path);
