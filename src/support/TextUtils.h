#pragma once
// Small text utilities. Positions count from 1; 0 means "not found".
#include <QChar>
#include <QString>
#include <QStringList>

// Copies of ch in front until the text is width characters long; a longer
// text is returned unchanged.
QString PadLeft(const QString& text, int width, QChar ch);

// Appends to list the parts of text between occurrences of sep, each trimmed.
// Empty inner parts are kept ("a, ,b" gives "a", "", "b"); the part after the
// last separator is appended only when it is not empty after trimming.
void SplitTrimmed(const QString& text, const QString& sep, QStringList& list);

// openCh + text + closeCh
QString Enclose(const QString& text, QChar openCh, QChar closeCh);
QString Enclose(const QString& text, const QString& openText, const QString& closeText);

// The text without prefix at its start and without suffix at its end, each
// removed only where present.
QString StripEnclosure(const QString& text, const QString& prefix, const QString& suffix);

// The text without its last character when that character is ch.
QString DropTrailingChar(const QString& text, QChar ch);

// With quotesToApostrophes every '"' becomes "'" first; then every one of
// ? * : / \ < > | is replaced by repl.
QString SafeFileName(const QString& text, const QString& repl, bool quotesToApostrophes = false);

// Upper case, leading and trailing blanks removed.
QString UpperTrim(const QString& text);
// The text without any space (U+0020) character.
QString RemoveSpaces(const QString& text);
// Every occurrence of sub removed (an empty sub changes nothing).
QString RemoveAll(const QString& text, const QString& sub);
// Every occurrence of oldText replaced by newText (an empty oldText changes
// nothing).
QString ReplaceAllText(const QString& text, const QString& oldText, const QString& newText,
                       bool ignoreCase);

int CountChar(const QString& text, QChar ch);
// True for '0' to '9' only (no other digits of Unicode).
bool IsDigitChar(QChar ch);
// Position of the first character that is not '0' to '9'; 0 when there is
// none (also for an empty text).
int FirstNonDigitPos(const QString& text);
// Position of the last occurrence of ch; 0 when absent.
int LastCharPos(const QString& text, QChar ch);

QString ChooseText(bool cond, const QString& ifTrue, const QString& ifFalse);

// count random bytes (each 0 to 254) as two hexadecimal digits each, joined
// by sep; upper case unless lower.
QString RandomHexText(int count, const QString& sep, bool lower);

// The lines of a text: each of LF, CR LF and a bare CR ends a line; a last
// line without a break is kept, a final break adds no empty line.
QStringList SplitTextLines(const QString& text);
