#pragma once
// A structural check of a Qt style sheet: comments closed, every rule a
// non-empty selector followed by one brace block, blocks not nested, every
// declaration "property: value" with a property name of letters, digits and
// "-" and a non-empty value, quotes closed, no text after the last rule.
// Qt itself accepts broken sheets silently (and then paints nothing); this
// check lets the style list skip such a file and say why.
#include <QString>

// True when text is a well-formed sheet; otherwise false and, when error is
// given, a short reason with the line number ("line 12: '}' without '{'").
bool CheckStyleSheet(const QString& text, QString* error = nullptr);
