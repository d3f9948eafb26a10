#pragma once
// Texts that a private-profile reader would change if they were written as
// they are: blanks, tabs and Ctrl-Z at either end, quote marks at either end
// or both, and plain texts beside them.
inline constexpr const char* AwkwardProfileTexts[] = {
    "",     "x",         " ",    "  a  ", "\"",    "\"\"",  "'",      "''",       "\"a'",
    "'a\"", "a \"b\" c", " \" ", "\x1A",  "x\x1A", "\"x\"", "\t\"\t", " printf(", "end ",
};
