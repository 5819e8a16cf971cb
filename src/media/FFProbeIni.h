#pragma once
// ffprobe's INI output read as the tool wrote it. This is not the reader of
// the program's own INI files: a value keeps its quotes and surrounding text
// (a chapter titled "Intro" in double quotes keeps them), a key that occurs
// twice in a section is kept twice, and each key and value is unescaped on
// its own in one pass, after the lines are cut, so an escaped line break
// stays inside its value.
//
// Rules: a line whose trimmed text starts with "[" and holds a "]" opens the
// section named between them (names compare without regard to case; a
// section opened again continues the first one); other lines inside a
// section are split at the first "=" that is not escaped; the key is
// trimmed and an empty key skips the line; lines before the first section
// and lines without "=" are ignored.
#include "media/FFProbeLists.h"

#include <QHash>
#include <QList>
#include <QString>

class TFFProbeIni {
public:
    TFFProbeIni() = default;
    explicit TFFProbeIni(const QString& Output) { Parse(Output); }

    // Replaces the content with the sections of Output.
    void Parse(const QString& Output);

    bool SectionExists(const QString& Section) const;
    // The entries of a section in output order; empty for a missing section.
    TFFEntryList Entries(const QString& Section) const;
    // The first value of Key (compared without regard to case) in Section;
    // empty when either is missing.
    QString Value(const QString& Section, const QString& Key) const;

private:
    QList<TFFEntryList> m_sections;
    QHash<QString, int> m_index;  // lower-cased name -> m_sections index
};

// Undoes ffprobe's INI escapes in one pass from left to right: "\:", "\'",
// "\"", "\?", "\=", "\#", "\;" and "\\" give the character itself; "\n" and
// "\r" a CR LF line break; "\t", "\b", "\f" their control characters. A
// backslash before any other character, or at the end, stays as written.
QString UnescapeFFProbeText(const QString& Text);
