/*
 * Fills the format, stream and chapter lists from a TFFProbeIni and writes them back as indented
 * text. Each ParseIni clears first, then copies whole sections through TFFProbeIni::Entries.
 * Streams and chapters are read by numbered section names from 0 upward, so the result depends on
 * the tool numbering them without gaps. AsText nests its output by doubling the separator at each
 * level.
 */
#include "media/FFProbeLists.h"

#include "media/FFProbeIni.h"

namespace {

const QLatin1String kCrLf("\r\n");

TFFEntryList ReadSection(const TFFProbeIni& ini, const QString& section)
{
    return ini.Entries(section);
}

void AppendEntries(QString& out, const QString& indent, const TFFEntryList& list)
{
    for (const TFFEntry& e : list)
        out += indent + e.first + QLatin1Char('=') + e.second + kCrLf;
}

// Nothing is written for an empty list, not even its title. Otherwise the title gets one Sep and
// each entry two: with a Sep of two spaces, the title starts at column 2 and the entries at column
// 4.
void AppendList(QString& out, const QString& sep, const char* title, const TFFEntryList& list)
{
    if (list.isEmpty())
        return;
    out += sep + QLatin1String(title) + kCrLf;
    AppendEntries(out, sep + sep, list);
}

}  // namespace

// ---- format -----------------------------------------------------------------

void TFFFormat::ClearAll()
{
    FormatInfo.clear();
    FormatTags.clear();
}

void TFFFormat::ParseIniString(const QString& s)
{
    ParseIni(TFFProbeIni(s));
}

void TFFFormat::ParseIni(const TFFProbeIni& ini)
{
    ClearAll();
    // A missing section reads as an empty list, so output without format tags leaves FormatTags
    // empty.
    FormatInfo = ReadSection(ini, QStringLiteral("format"));
    FormatTags = ReadSection(ini, QStringLiteral("format.tags"));
}

QString TFFFormat::AsText(const QString& Sep) const
{
    QString out = QStringLiteral("FORMAT") + kCrLf;
    AppendList(out, Sep, "FORMAT INFO", FormatInfo);
    AppendList(out, Sep, "FORMAT TAGS", FormatTags);
    return out;
}

// ---- streams ----------------------------------------------------------------

void TFFStream::ClearAll()
{
    StreamInfo.clear();
    StreamDisposition.clear();
    StreamTags.clear();
}

QString TFFStream::AsText(const QString& Sep) const
{
    QString out;
    AppendList(out, Sep, "STREAM INFO", StreamInfo);
    AppendList(out, Sep, "STREAM DISPOSITION", StreamDisposition);
    AppendList(out, Sep, "STREAM TAGS", StreamTags);
    return out;
}

void TFFStreams::ClearAll()
{
    Items.clear();
}

void TFFStreams::ParseIniString(const QString& s)
{
    ParseIni(TFFProbeIni(s));
}

void TFFStreams::ParseIni(const TFFProbeIni& ini)
{
    ClearAll();
    // Stops at the first missing number: sections 0, 1 and 3 give two streams. The section names
    // match without regard to case, because the reader lower-cases them.
    for (int n = 0; n < MaxFFProbeItems; ++n) {
        const QString name = QStringLiteral("streams.stream.") + QString::number(n);
        if (!ini.SectionExists(name))
            break;
        TFFStream st;
        st.StreamInfo = ReadSection(ini, name);
        st.StreamDisposition = ReadSection(ini, name + QStringLiteral(".disposition"));
        st.StreamTags = ReadSection(ini, name + QStringLiteral(".tags"));
        Items.append(st);
    }
}

QString TFFStreams::AsText(const QString& Sep) const
{
    // The count printed is the number of items read, which is at most MaxFFProbeItems.
    QString out = QStringLiteral("STREAMS (") + QString::number(Items.size()) + QStringLiteral(") ") + kCrLf;
    for (int k = 0; k < Items.size(); ++k) {
        out += Sep + QStringLiteral("STREAM ") + QString::number(k + 1) + kCrLf;
        // The item gets Sep+Sep: under a two-space Sep, "STREAM INFO" lands at four spaces and its
        // entries at eight, below "STREAM k" at two.
        out += Items[k].AsText(Sep + Sep);
        out += kCrLf;
    }
    return out;
}

// ---- chapters ---------------------------------------------------------------

void TFFChapter::ClearAll()
{
    ChapterInfo.clear();
    ChapterTags.clear();
}

QString TFFChapter::AsText(const QString& Sep) const
{
    QString out;
    AppendList(out, Sep, "CHAPTER INFO", ChapterInfo);
    AppendList(out, Sep, "CHAPTER TAGS", ChapterTags);
    return out;
}

void TFFChapters::ClearAll()
{
    Items.clear();
}

void TFFChapters::ParseIniString(const QString& s)
{
    ParseIni(TFFProbeIni(s));
}

void TFFChapters::ParseIni(const TFFProbeIni& ini)
{
    ClearAll();
    // Same numbering rule as for streams: reading ends at the first gap or after MaxFFProbeItems
    // sections.
    for (int n = 0; n < MaxFFProbeItems; ++n) {
        const QString name = QStringLiteral("chapters.chapter.") + QString::number(n);
        if (!ini.SectionExists(name))
            break;
        TFFChapter ch;
        ch.ChapterInfo = ReadSection(ini, name);
        ch.ChapterTags = ReadSection(ini, name + QStringLiteral(".tags"));
        Items.append(ch);
    }
}

QString TFFChapters::AsText(const QString& Sep) const
{
    QString out = QStringLiteral("CHAPTERS (") + QString::number(Items.size()) + QStringLiteral(") ") + kCrLf;
    for (int k = 0; k < Items.size(); ++k) {
        out += Sep + QStringLiteral("CHAPTER ") + QString::number(k + 1) + kCrLf;
        // Chapters print from 1 although their sections are numbered from 0.
        out += Items[k].AsText(Sep + Sep);
        out += kCrLf;
    }
    return out;
}
