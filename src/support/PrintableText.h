#pragma once
// text from outside the program (file names, a server's answer, a tool's
// output) made safe to print on a terminal or into a log: no character of it
// can move the cursor, change colours or send the terminal a command.
#include <QString>

// The text with every control character written out as an escape: C0
// controls (U+0000..U+001F, ESC included) and DEL as "\xHH" (tab, line feed
// and carriage return as "\t", "\n", "\r"), C1 controls (U+0080..U+009F) as
// "\u0080".."\u009F", and the bytes of a name that is not valid UTF-8
// (carried as U+DC80..U+DCFF, see support/RawNames.h) as "\xHH" of the byte;
// any other lone surrogate as "\uDXXX". Everything else, backslashes
// included, is kept as it is. With bKeepLineBreaks a line feed (alone or
// after a carriage return) and a tab stay as they are, for texts of several
// lines; a carriage return not followed by a line feed is still escaped.
QString PrintableText(const QString& text, bool bKeepLineBreaks = false);
